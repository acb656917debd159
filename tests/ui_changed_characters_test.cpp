// A register line that draws only its changed characters against a twin that
// paints itself: through values that grow and go back, marks that come and
// go, a text of another length, a disabled line and a new size, it shows on
// the screen exactly what its twin shows.
#include <QLabel>
#include <QScreen>
#include <QtTest>

#include "tests/support/on_screen.h"
#include "tests/support/waits.h"
#include "ui/application.h"
#include "ui/change_mark.h"
#include "ui/changed_characters.h"

using vorn::test_support::OnScreen;
using vorn::test_support::PaintedAnew;

class UiChangedCharactersTest : public QObject {
    Q_OBJECT

private slots:
    void aLineShowsWhatItsTwinPaints() {
        QWidget window;
        window.resize(420, 80);
        QLabel line(&window);
        QLabel twin(&window);
        QFont font(QStringLiteral("DejaVu Sans Mono"), 9);
        QVERIFY(QFontInfo(font).fixedPitch());
        for (QLabel* label : {&line, &twin}) {
            label->setFont(font);
            QPalette palette = label->palette();
            palette.setColor(QPalette::Window, vorn::ChangeMarkColour());
            label->setPalette(palette);
        }
        line.setGeometry(4, 10, 400, 16);
        twin.setGeometry(4, 40, 400, 16);
        vorn::RepaintChangedCharacters(line);
        window.show();
        QVERIFY(vorn::test_support::WaitForExposed(&window));
        struct State {
            const char* text;
            bool marked;
            bool enabled;
            int width;
        };
        const char* r10 = " R1(10)=10; R1(16)=000A; R1(2)=0000000000001010";
        const char* r11 = " R1(10)=11; R1(16)=000B; R1(2)=0000000000001011";
        const char* r12 = " R1(10)=12; R1(16)=000C; R1(2)=0000000000001100";
        const char* r13 = " R1(10)=13; R1(16)=000D; R1(2)=0000000000001101";
        const char* minus = " R1(10)=-1; R1(16)=FFFF; R1(2)=1111111111111111";
        const State states[] = {
            {r10, true, true, 400},
            {r10, false, true, 400},
            {r11, true, true, 400},
            {r11, false, true, 400},
            {r12, false, true, 400},
            {r13, false, true, 400},
            {r12, false, true, 400},
            {minus, false, true, 400},
            {minus, false, false, 400},
            {r13, false, false, 400},
            {"C=1; Z=0; S=1", false, true, 400},
            {"C=0; Z=0; S=1", true, true, 300},
            {"C=0; Z=1; S=1", true, true, 300},
        };
        // Lines as tall as the font and a little taller, where the text
        // stands half a pixel lower.
        for (const int height : {16, 15, 14}) {
            for (const State& state : states) {
                for (QLabel* label : {&line, &twin}) {
                    label->setText(QString::fromLatin1(state.text));
                    label->setAutoFillBackground(state.marked);
                    label->setEnabled(state.enabled);
                    label->resize(state.width, height);
                    label->update();
                }
                QVERIFY(PaintedAnew(twin));
                QVERIFY2(OnScreen(line) == OnScreen(twin),
                         qPrintable(QStringLiteral("%1, %2 high").arg(state.text).arg(height)));
            }
        }
    }
};

int main(int argc, char* argv[]) {
    vorn::Application app(argc, argv);
    UiChangedCharactersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_changed_characters_test.moc"
