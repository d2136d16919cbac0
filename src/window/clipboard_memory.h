#pragma once

#include <cstdint>
#include <functional>

#include <QMimeData>
#include <QObject>
#include <QString>

#include "platform/memory_headroom.h"
#include "window/show_failure.h"

class QLineEdit;
class QPlainTextEdit;

// Qt's text code does not survive an allocation that fails (a paste crashes
// inside the document or the line layout; serving a selection to another
// program ends the event loop), so every text that goes into a field or the
// listing box from the clipboard, or out of the box to the clipboard, is
// weighed against the memory headroom first. What each character costs, with
// room to spare over what was measured (Qt 6.4, address space at its peak):
struct TextCosts {
    // A field: its text, the layout and the glyphs of the whole line
    // (measured: 100 bytes).
    static constexpr std::uint64_t field = 128;
    // The listing box: the document, its blocks and their layouts
    // (measured: 64 bytes).
    static constexpr std::uint64_t listing = 96;
    // The box's selection taken out as plain text: the document's UTF-16
    // copy, and the copy with line breaks.
    static constexpr std::uint64_t selection = 6;
    // The selection handed to another program: its UTF-8 and the pieces the
    // X11 transfer holds.
    static constexpr std::uint64_t served = 4;
};

// Whether a text of `characters` fits at `bytesPerCharacter` into the
// headroom.
bool TextFits(std::int64_t characters, std::uint64_t bytesPerCharacter, const MemoryProbe& memory);

// The listing's selection on the clipboard or as the X11 selection: its plain
// text, taken when the selection was made, offered as text/plain only. It is
// handed to another program only where the memory for that is there;
// otherwise that program gets nothing, and the window stays as it was.
class ListingSelection : public QMimeData {
public:
    ListingSelection(QString text, MemoryProbe memory);
    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QString text_;
    MemoryProbe memory_;
};

// Watches the fields and the listing box: a paste (Ctrl+V, Shift+Insert, a
// middle click, the context menu) that does not fit is refused with "Out of
// memory.", and so is a copy or cut of the box's selection that does not.
// Whatever fits goes on to Qt as before.
class ClipboardMemoryGuard : public QObject {
public:
    ClipboardMemoryGuard(const MemoryProbe& memory, const FailureGuard& failures, QObject* parent);
    void Watch(QLineEdit* field);
    void Watch(QPlainTextEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the clipboard's text fits into `target`; shows "Out of memory."
    // when it does not.
    bool PasteFits(QObject* target, bool fromSelection) const;
    bool SelectionFits(QPlainTextEdit* box) const;
    void Refuse() const;
    bool ShowMenu(QObject* target, const QPoint& at);

    const MemoryProbe& memory_;
    const FailureGuard& failures_;
};
