// Glyphs drawn one advance apart where a text's layout would put them paint
// exactly what the text drawn whole paints: a line number aligned right, in
// the editor's font and at other sizes, in boxes of whole and odd widths and
// heights.
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <functional>

#include "ui/application.h"
#include "ui/monospaced_glyphs.h"

namespace {

// Both ways of drawing get the same background, font and pen, so a difference can come only from
// the glyphs. The fill is needed because a new QImage holds undefined pixels.
QImage Painted(const QFont& font, const std::function<void(QPainter&)>& paint) {
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(QColor(0xF2, 0xF2, 0xF2));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    paint(painter);
    return image;
}

// A positive pixelSize wins and pointSize is then ignored: EditorFont(0, 13) is 13 pixels high.
QFont EditorFont(int pointSize, int pixelSize = 0) {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    else
        font.setPointSize(pointSize);
    return font;
}

}  // namespace

class UiMonospacedGlyphsTest : public QObject {
    Q_OBJECT

private slots:
    void numbersAlignedRightPaintAsText() {
        const QFont fonts[] = {EditorFont(10), EditorFont(9), EditorFont(12), EditorFont(0, 13),
                               EditorFont(0, 15)};
        for (const QFont& font : fonts) {
            // QFontInfo describes the font really found, so a proportional substitute for a
            // missing font fails here and not in the comparison of images.
            QVERIFY(QFontInfo(font).fixedPitch());
            const vorn::MonospacedGlyphs glyphs(font);
            QVERIFY(glyphs.Advance() > 0);
            const int height = QFontMetrics(font).height();
            // The extra heights of 1 and 4 pixels make vertical centring deal with an odd and an
            // even remainder. The furthest box ends at 15 + 45 = 60, well inside the image's 120
            // pixels.
            for (const QRect& box :
                 {QRect(14, 2, 40, height), QRect(14, 3, 37, height + 1), QRect(15, 1, 45, height + 4)}) {
                // One to four digits move the left edge while the right one stays.
                for (const QString number : {"1", "42", "999", "1999"}) {
                    const QImage drawn =
                        Painted(font, [&](QPainter& p) { glyphs.DrawRight(p, box, number); });
                    const QImage text = Painted(font, [&](QPainter& p) {
                        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, number);
                    });
                    // Compares whole images, so a glyph shifted by a single pixel fails, and the
                    // message names size, box and number.
                    QVERIFY2(drawn == text, qPrintable(QString("%1 px, box %2×%3: %4")
                                                           .arg(QFontInfo(font).pixelSize())
                                                           .arg(box.width())
                                                           .arg(box.height())
                                                           .arg(number)));
                }
            }
        }
    }
};

int main(int argc, char** argv) {
    // Fonts and their metrics need the application object, so it is created before the test runs.
    vorn::Application app(argc, argv);
    UiMonospacedGlyphsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_monospaced_glyphs_test.moc"
