#include "ui/message_boxes.h"

#include <algorithm>
#include <memory>

#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>

#include "core/text/message_text.h"
#include "ui/window_placement.h"

namespace vorn {
namespace {

// A message quotes a test file line or a typed text, which may be megabytes
// long; laying out such a text would hold the program for minutes. A box
// shows at most this many characters of its text, the largest search result
// easily included, and marks a cut text with an ellipsis.
constexpr qsizetype kLongestBoxText = 4096;
// A character takes at most this many bytes in UTF-8.
constexpr std::size_t kLongestCharacter = 4;
// What a box needs beside its text, in height: its title bar, margins and
// buttons.
constexpr int kBoxBesideText = 160;
// What a box needs beside its text, in width: its icon, margins and frame.
constexpr int kBoxBesideTextWidth = 120;
// Room between a scrolling text and its scroll bar.
constexpr int kTextToScrollBar = 8;

// The widest a box grows, as the toolkit reckons it: the whole screen up to
// 1024 pixels, else 480 pixels less than the screen and at most 1000.
int WidestBox(int screenWidth) {
    return screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
}

// The box is at least as wide as its caption needs.
void MakeRoomForCaption(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid != nullptr) {
        grid->addItem(new QSpacerItem(CaptionWidth(box.windowTitle()), 0, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

// A text taller than the screen, or with a word wider than it (a long file
// name), is shown in a scrolling area that fits the screen, with the box's
// other parts around it as usual.
void ScrollLargeText(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = box.screen();
    if (grid == nullptr || label == nullptr || screen == nullptr) {
        return;
    }
    const QSize text = label->sizeHint();
    // The widest word, which the box cannot break: the box wraps a wide text.
    const bool wrapped = label->wordWrap();
    label->setWordWrap(true);
    const int widest = label->minimumSizeHint().width();
    const int wrappedHeight = label->heightForWidth(widest);
    label->setWordWrap(wrapped);
    const int room = screen->availableGeometry().height() - kBoxBesideText;
    const int roomWidth = WidestBox(screen->availableGeometry().width()) - kBoxBesideTextWidth;
    if (text.height() <= room && widest <= roomWidth) {
        return;
    }
    int row = 0;
    int column = 0;
    int rows = 0;
    int columns = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    auto* area = new QScrollArea(&box);
    area->setObjectName(QStringLiteral("TextArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(widest > roomWidth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area->setWidget(label);
    // Tab reaches the text, and the arrow keys, Page Up and Page Down scroll
    // it.
    area->setFocusPolicy(Qt::StrongFocus);
    const int bar = area->verticalScrollBar()->sizeHint().width();
    if (widest > roomWidth) {
        label->setWordWrap(true);
        area->setFixedSize(roomWidth, std::min(wrappedHeight + bar + kTextToScrollBar, room));
    } else {
        area->setFixedSize(text.width() + bar + kTextToScrollBar, room);
    }
    grid->addWidget(area, row, column, rows, columns);
}

QMessageBox* MakeBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, std::string_view text,
                     QMessageBox::StandardButtons buttons) {
    auto* box = new QMessageBox(icon, caption, BoxText(text), buttons, parent);
    MakeRoomForCaption(*box);
    ScrollLargeText(*box);
    return box;
}

// The box shown last of those still open that have the caption.
const QMessageBox* LastOpenBox(const QWidget* parent, const QString& caption) {
    const QMessageBox* last = nullptr;
    if (parent != nullptr) {
        for (const QMessageBox* box : parent->findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly)) {
            if (box->isVisible() && box->windowTitle() == caption) {
                last = box;
            }
        }
    }
    return last;
}

}  // namespace

QString BoxText(std::string_view text) {
    const bool tooLong = text.size() > kLongestCharacter * kLongestBoxText;
    const std::string_view shown = tooLong ? text.substr(0, kLongestCharacter * kLongestBoxText) : text;
    QString result = QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
    result.replace(QString::fromUtf8(kMessageLineBreak.data(), kMessageLineBreak.size()),
                   QStringLiteral("\n"));
    if (tooLong || result.size() > kLongestBoxText) {
        result.truncate(kLongestBoxText);
        if (result.back().isHighSurrogate()) {
            result.chop(1);
        }
        result.append(QChar(0x2026));
    }
    return result;
}

QMessageBox::StandardButton ShowModalBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                         std::string_view text, QMessageBox::StandardButtons buttons) {
    const std::unique_ptr<QMessageBox> box(MakeBox(parent, icon, caption, text, buttons));
    box->setWindowModality(Qt::ApplicationModal);
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

QMessageBox* ShowModelessBox(QWidget* parent, const QString& caption, std::string_view text) {
    const QMessageBox* previous = LastOpenBox(parent, caption);
    QMessageBox* box = MakeBox(parent, QMessageBox::Information, caption, text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (previous != nullptr) {
        CascadeBelow(*box, *previous);
    }
    box->setModal(false);
    box->show();
    // The first box leaves the main window's buttons free for the next click.
    if (previous == nullptr && parent != nullptr) {
        PlaceClearOf(*box, *parent->window());
    }
    return box;
}

}  // namespace vorn
