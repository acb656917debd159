// The student's guide in the program: the Справка menu entry above the About
// entry, the window that shows the guide from the program's resources, every
// link between its pages and every picture found, and the keys.
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include "tests/support/session_test.h"
#include "ui/application.h"
#include "ui/guide_window.h"

namespace {

// The links and the pictures of a page as the browser reads them.
struct PageRefs {
    QStringList links;
    QStringList images;
};

PageRefs RefsOf(const QTextDocument& page) {
    PageRefs refs;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isImageFormat()) {
                refs.images << format.toImageFormat().name();
            } else if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                refs.links << format.anchorHref();
            }
        }
    }
    return refs;
}

QWidget* GuideWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "GuideWindow") {
            return window;
        }
    }
    return nullptr;
}

}  // namespace

class UiGuideTest : public vorn::test_support::SessionTest {
    Q_OBJECT

private slots:
    void helpMenuOffersTheGuideAboveTheAboutEntry() {
        const QList<QAction*> entries = Form1().findChild<QMenu*>("N10")->actions();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0]->objectName(), QString("GuideEntry"));
        QCOMPARE(entries[0]->text(), QString("Руководство"));
        QCOMPARE(entries[1]->objectName(), QString("N12"));
        QCOMPARE(entries[1]->text(), QString("О программе..."));
    }

    void guideOpensOnItsContentsAndClosesByKeys() {
        QVERIFY(GuideWindow() == nullptr);
        Form1().findChild<QAction*>("GuideEntry")->trigger();
        QWidget* guide = GuideWindow();
        QVERIFY(guide != nullptr);
        QVERIFY(vorn::test_support::WaitForActive(guide));
        QCOMPARE(guide->windowTitle(), QString("Руководство"));
        auto* text = guide->findChild<QTextBrowser*>("GuideText");
        QCOMPARE(text->source(), vorn::GuideWindow::ContentsPage());
        QVERIFY(text->document()->toPlainText().startsWith("Руководство"));
        QCOMPARE(guide->focusWidget(), text);
        QTest::keyClick(text, Qt::Key_Escape);
        QVERIFY(!guide->isVisible());
        // Shown again, it is the same window; Enter on Закрыть closes it.
        Form1().findChild<QAction*>("GuideEntry")->trigger();
        QCOMPARE(GuideWindow(), guide);
        QVERIFY(vorn::test_support::WaitForActive(guide));
        auto* close = guide->findChild<QPushButton*>("CloseButton");
        close->setFocus();
        QTest::keyClick(close, Qt::Key_Return);
        QVERIFY(!guide->isVisible());
        QVERIFY(Form1().isVisible());
    }

    // Every page of the guide opens in the browser; every link names a page
    // or a place on the web, every picture is in the program.
    void everyLinkAndPictureOfTheGuideIsFound() {
        Form1().findChild<QAction*>("GuideEntry")->trigger();
        auto* text = GuideWindow()->findChild<QTextBrowser*>("GuideText");
        const QStringList pages = QDir(":/guide").entryList({"*.md"}, QDir::Files);
        QVERIFY(pages.contains("index.md"));
        for (const QString& page : pages) {
            const QUrl url("qrc:/guide/" + page);
            text->setSource(url);
            QVERIFY2(!text->document()->isEmpty(), qPrintable(page));
            const PageRefs refs = RefsOf(*text->document());
            for (const QString& link : refs.links) {
                const QUrl target = url.resolved(QUrl(link));
                if (target.scheme() == "qrc") {
                    QVERIFY2(QFile::exists(":" + target.path()), qPrintable(page + ": " + link));
                } else {
                    QVERIFY2(target.scheme() == "https", qPrintable(page + ": " + link));
                }
            }
            for (const QString& image : refs.images) {
                const QUrl target = url.resolved(QUrl(image));
                QVERIFY2(QImage(":" + target.path()).width() > 0, qPrintable(page + ": " + image));
            }
        }
        // The contents lead to every other page.
        text->setSource(vorn::GuideWindow::ContentsPage());
        QStringList listed;
        for (const QString& link : RefsOf(*text->document()).links) {
            listed << QUrl(link).path();
        }
        for (const QString& page : pages) {
            QVERIFY2(page == "index.md" || listed.contains(page),
                     qPrintable(page + " is not in the contents"));
        }
        // Back returns to the page shown before.
        text->setSource(vorn::GuideWindow::ContentsPage());
        text->setSource(QUrl("qrc:/guide/" + pages.constLast()));
        GuideWindow()->findChild<QPushButton*>("BackButton")->click();
        QCOMPARE(text->source(), vorn::GuideWindow::ContentsPage());
    }
};

int main(int argc, char* argv[]) {
    vorn::Application app(argc, argv);
    UiGuideTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_guide_test.moc"
