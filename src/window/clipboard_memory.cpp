/*
 * Weighs text against the memory headroom before it moves between the clipboard and the window's
 * text controls. An event filter sees their keys, middle clicks and context menus first: it
 * swallows a paste, or a copy or cut of the box, that does not fit and reports the shortage, and
 * lets the rest go on to Qt. The context menu is built here so that its actions pass the same
 * checks. A listing selection already on the clipboard is weighed again when its text is
 * requested.
 */
#include "window/clipboard_memory.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "failure.h"

bool TextFits(std::int64_t characters, std::uint64_t bytesPerCharacter, const MemoryProbe& memory)
{
    // Dividing the headroom, not multiplying the length, keeps a huge text from overflowing: 960
    // bytes at 96 a character admit 10 characters, not 11.
    return characters <= 0 || static_cast<std::uint64_t>(characters) <= MemoryHeadroom(memory) / bytesPerCharacter;
}

ListingSelection::ListingSelection(QString text, MemoryProbe memory)
    : text_(std::move(text)), memory_(std::move(memory))
{
}

QStringList ListingSelection::formats() const
{
    return {"text/plain"};
}

bool ListingSelection::hasFormat(const QString& mimeType) const
{
    return mimeType == "text/plain";
}

QVariant ListingSelection::retrieveData(const QString& mimeType, QMetaType) const
{
    // Weighed at each request, as the headroom may have shrunk since the copy; an empty QVariant
    // means no data.
    if (mimeType != "text/plain" || !TextFits(text_.size(), TextCosts::served, memory_))
        return {};
    return text_;
}

// The probe and the failure guard are kept by reference, so both must outlive this object.
ClipboardMemoryGuard::ClipboardMemoryGuard(const MemoryProbe& memory, const FailureGuard& failures,
                                           QObject* parent)
    : QObject(parent), memory_(memory), failures_(failures)
{
}

void ClipboardMemoryGuard::Watch(QLineEdit* field)
{
    field->installEventFilter(this);
}

// The box takes its mouse events, and the menu of a right click, on its
// viewport; the keys, and the menu key's menu, itself.
void ClipboardMemoryGuard::Watch(QPlainTextEdit* box)
{
    box->installEventFilter(this);
    box->viewport()->installEventFilter(this);
}

namespace {

QPlainTextEdit* BoxOf(QObject* watched)
{
    if (auto* box = qobject_cast<QPlainTextEdit*>(watched))
        return box;
    // An event of the viewport arrives with the viewport as its target, and its parent is the box.
    return qobject_cast<QPlainTextEdit*>(watched->parent());
}

}  // namespace

bool ClipboardMemoryGuard::eventFilter(QObject* watched, QEvent* event)
{
    QPlainTextEdit* box = qobject_cast<QLineEdit*>(watched) ? nullptr : BoxOf(watched);
    QObject* target = box ? static_cast<QObject*>(box) : watched;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // True from a filter stops the event, so a paste that fits has to return false to reach
        // the control.
        if (key->matches(QKeySequence::Paste))
            return !PasteFits(target, false);
        if (box && (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut)) && !SelectionFits(box)) {
            Refuse();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // A middle click is weighed only where the platform has a selection clipboard to paste
        // from.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection())
            return !PasteFits(target, true);
        break;
    case QEvent::ContextMenu:
        return ShowMenu(target, static_cast<QContextMenuEvent*>(event)->globalPos());
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool ClipboardMemoryGuard::PasteFits(QObject* target, bool fromSelection) const
{
    const QString text =
        QGuiApplication::clipboard()->text(fromSelection ? QClipboard::Selection : QClipboard::Clipboard);
    const std::uint64_t cost = qobject_cast<QLineEdit*>(target) ? TextCosts::field : TextCosts::listing;
    if (TextFits(text.size(), cost, memory_))
        return true;
    Refuse();
    return false;
}

// Gives only the answer: unlike PasteFits it shows nothing, so its callers call Refuse themselves.
bool ClipboardMemoryGuard::SelectionFits(QPlainTextEdit* box) const
{
    const QTextCursor cursor = box->textCursor();
    return TextFits(cursor.selectionEnd() - cursor.selectionStart(), TextCosts::selection, memory_);
}

void ClipboardMemoryGuard::Refuse() const
{
    // Thrown inside Run so that the shortage is shown the way a handler's failure is.
    failures_.Run([] { ThrowMemoryFailure(MemoryShortage::elsewhere); });
}

// The control's own menu, its paste (and the box's copy and cut) weighed
// first like the keys.
bool ClipboardMemoryGuard::ShowMenu(QObject* target, const QPoint& at)
{
    auto* field = qobject_cast<QLineEdit*>(target);
    auto* box = qobject_cast<QPlainTextEdit*>(target);
    QMenu* menu = field ? field->createStandardContextMenu() : box->createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        // The box's actions are named; the field's are known by their text.
        const QString name = action->objectName();
        // A field's caption may carry its shortcut after a tab, so only the part before it is
        // compared: "&Paste\tCtrl+V" gives "&Paste".
        const bool paste = name == "edit-paste" ||
                           (field && action->text().section(u'\t', 0, 0) == QCoreApplication::translate("QLineEdit", "&Paste"));
        if (paste) {
            // Qt's own connection would still paste unweighed beside the new one, so it is dropped
            // first. The check runs when the action is triggered, as the clipboard may change
            // while the menu is open.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this, target, field, box] {
                if (PasteFits(target, false))
                    field ? field->paste() : box->paste();
            });
        } else if (box && (name == "edit-copy" || name == "edit-cut")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this, box, cut = name == "edit-cut"] {
                if (!SelectionFits(box))
                    Refuse();
                else
                    cut ? box->cut() : box->copy();
            });
        }
    }
    // popup returns at once, so the menu deletes itself on closing, and the lambdas above capture
    // their pointers by value.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
    return true;
}
