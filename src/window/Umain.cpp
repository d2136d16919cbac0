#include "window/Umain.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>

#include "compute/about_lines.h"
#include "compute/compute_command.h"
#include "compute/window_controls.h"
#include "platform/qt/regional_separator.h"
#include "plot/picture_sizes.h"
#include "run/field_defaults.h"
#include "window/artwork.h"
#include "window/clipboard_memory.h"
#include "platform/qt/frame_extents.h"
#include "platform/qt/keyboard_layouts.h"
#include "window/memo_listing.h"
#include "window/show_failure.h"
#include "window/window_inputs.h"
#include "plot/qt/raster_image.h"

TfMain* fMain = nullptr;

namespace {

constexpr int toolTipMilliseconds = 2500;

// "MS Sans Serif" where the system has it, a sans-serif face otherwise; the
// size in pixels keeps the layout the one it was drawn for (96 per inch).
QFont WindowFont(int pixelSize)
{
    QFont font("MS Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

QLineEdit* MakeEdit(QWidget* parent, const WindowControl& control)
{
    auto* edit = new QLineEdit(QString::fromUtf8(DefaultFieldText(control.field)), parent);
    // The whole text is read, however long: a cut text could still be a
    // number, just not the one typed.
    edit->setMaxLength(std::numeric_limits<int>::max());
    if (*control.toolTip) {
        edit->setToolTip(QString::fromUtf8(control.toolTip));
        edit->setToolTipDuration(toolTipMilliseconds);
    }
    return edit;
}

QIcon Glyph(const std::string_view name)
{
    if (name == "glyph-check")
        return CheckMarkGlyph();
    if (name == "glyph-question")
        return QuestionMarkGlyph();
    return OpenDoorGlyph();
}

QPushButton* MakeButton(QWidget* parent, const WindowControl& control)
{
    auto* button = new QPushButton(Glyph(control.glyph), QString::fromUtf8(control.text), parent);
    button->setIconSize(QSize(18, 18));
    button->setAutoDefault(true);  // Enter on a focused button presses it
    button->setDefault(control.isDefault);
    return button;
}

ListingBox* MakeListing(QWidget* parent)
{
    auto* box = new ListingBox(parent);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    box->setPalette(palette);
    return box;
}

QWidget* MakeWidget(QWidget* parent, const WindowControl& control)
{
    switch (control.kind) {
    case ControlKind::picture:
        return new PlotPictureWidget(control.width, control.height, parent);
    case ControlKind::listing:
        return MakeListing(parent);
    case ControlKind::bigLabel:
    case ControlKind::label: {
        auto* label = new QLabel(QString::fromUtf8(control.text), parent);
        if (control.kind == ControlKind::bigLabel)
            label->setFont(WindowFont(19));
        return label;
    }
    case ControlKind::field:
        return MakeEdit(parent, control);
    case ControlKind::checkBox:
        return new QCheckBox(QString::fromUtf8(control.text), parent);
    case ControlKind::equation: {
        auto* image = new QLabel(parent);
        image->setScaledContents(true);  // 323 × 64 into 313 × 57, aspect not kept
        image->setPixmap(QPixmap::fromImage(EquationImage()));
        return image;
    }
    case ControlKind::bevel: {
        auto* bevel = new QFrame(parent);
        bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return bevel;
    }
    case ControlKind::button:
        return MakeButton(parent, control);
    }
    return nullptr;
}

// The control in its place: labels size themselves to their text, every
// other control takes the table's size.
QWidget* MakeControl(QWidget* parent, const WindowControl& control)
{
    QWidget* widget = MakeWidget(parent, control);
    if (control.kind == ControlKind::bigLabel || control.kind == ControlKind::label) {
        widget->move(control.left, control.top);
        widget->adjustSize();
    } else {
        widget->setGeometry(control.left, control.top, control.width, control.height);
    }
    widget->setObjectName(QString::fromUtf8(control.name));
    return widget;
}

// The control the table names, created by now.
template <typename Control>
Control* Named(QWidget* window, const char* name)
{
    return window->findChild<Control*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
}

}  // namespace

TfMain::TfMain(QWidget* parent) : QWidget(parent), decimalSeparator(RegionalDecimalSeparator())
{
    setWindowTitle(QString::fromUtf8(windowCaption));
    setFont(WindowFont(11));
    QPalette background = palette();
    background.setColor(QPalette::Window, background.color(QPalette::Button));
    setPalette(background);
    setAutoFillBackground(true);
    resize(windowClientWidth, windowClientHeight);

    // From the one table of the window's controls, in its order (the one
    // below first where two overlap), each named as in the table.
    for (std::size_t i = 0; i < windowControlCount; ++i)
        MakeControl(this, windowControls[i]);
    bOk = Named<QPushButton>(this, "bOk");
    bclose = Named<QPushButton>(this, "bclose");
    mmemo = Named<ListingBox>(this, "mmemo");
    iimg = Named<PlotPictureWidget>(this, "iimg");
    iimg2 = Named<PlotPictureWidget>(this, "iimg2");
    eh = Named<QLineEdit>(this, "eh");
    ek = Named<QLineEdit>(this, "ek");
    ea1 = Named<QLineEdit>(this, "ea1");
    ea2 = Named<QLineEdit>(this, "ea2");
    ea3 = Named<QLineEdit>(this, "ea3");
    Label1 = Named<QLabel>(this, "Label1");
    Label2 = Named<QLabel>(this, "Label2");
    Label3 = Named<QLabel>(this, "Label3");
    Label4 = Named<QLabel>(this, "Label4");
    Label5 = Named<QLabel>(this, "Label5");
    Label6 = Named<QLabel>(this, "Label6");
    Label7 = Named<QLabel>(this, "Label7");
    Image1 = Named<QLabel>(this, "Image1");
    bhelp = Named<QPushButton>(this, "bhelp");
    Bevel1 = Named<QFrame>(this, "Bevel1");
    ex0 = Named<QLineEdit>(this, "ex0");
    ey0 = Named<QLineEdit>(this, "ey0");
    Label9 = Named<QLabel>(this, "Label9");
    Label10 = Named<QLabel>(this, "Label10");
    cdat = Named<QCheckBox>(this, "cdat");

    // The tab order of the form, which differs from the visual one.
    std::vector<const WindowControl*> tabOrder;
    for (std::size_t i = 0; i < windowControlCount; ++i)
        if (windowControls[i].tabIndex >= 0)
            tabOrder.push_back(&windowControls[i]);
    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const WindowControl* a, const WindowControl* b) { return a->tabIndex < b->tabIndex; });
    for (std::size_t i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(Named<QWidget>(this, tabOrder[i]->name), Named<QWidget>(this, tabOrder[i + 1]->name));

    connect(bOk, &QPushButton::clicked, this, [this] { guard.Run([this] { bOkClick(); }); });
    connect(bhelp, &QPushButton::clicked, this, [this] { guard.Run([this] { bhelpClick(); }); });
    connect(bclose, &QPushButton::clicked, this, &QWidget::close);
    connect(iimg, &PlotPictureWidget::clicked, this, [this] { guard.Run([this] { iimgClick(); }); });
    connect(iimg2, &PlotPictureWidget::clicked, this, [this] { guard.Run([this] { iimg2Click(); }); });

    // Centred on the screen with the frame the window manager will give it,
    // but never beyond the desktop's top-left corner. The window exists by
    // now (its frame was asked for), so its client area is what is placed.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->availableGeometry();
        const QRect whole = screen->geometry();
        const QMargins frame = ExpectedFrameMargins(winId());
        const int left = std::max(desktop.left(), (whole.width() - (windowClientWidth + frame.left() + frame.right())) / 2);
        const int top = std::max(desktop.top(), (whole.height() - (windowClientHeight + frame.top() + frame.bottom())) / 2);
        setGeometry(left + frame.left(), top + frame.top(), windowClientWidth, windowClientHeight);
    }
    bOk->setFocus();
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // The listing's selection weighed against the window's memory figures,
    // whatever a test makes them.
    mmemo->memoryProbe = [this] { return memoryProbe(); };
    auto* clipboardMemory = new ClipboardMemoryGuard(memoryProbe, guard, this);
    for (QLineEdit* field : {ex0, ey0, eh, ek, ea1, ea2, ea3})
        clipboardMemory->Watch(field);
    clipboardMemory->Watch(mmemo);
    // Compute looks like the default button whenever Enter would press it:
    // from a field, the check box or the button itself. A focused button
    // takes that look for itself (and loses it with the focus), as outside a
    // dialog nothing gives it back to Compute.
    defaultLook_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        bOk->setDefault(now == bOk || now == cdat || qobject_cast<QLineEdit*>(now));
    });
}

// The focus moves while the window's controls are taken down; the default
// look is nothing to follow by then.
TfMain::~TfMain()
{
    disconnect(defaultLook_);
}

void TfMain::bOkClick()
{
    mmemo->clear();
    // The pictures show whatever the Compute left in them, failed or not.
    struct Repaint {
        TfMain* window;
        ~Repaint()
        {
            window->iimg->update();
            window->iimg2->update();
        }
    } repaint{this};
    WindowInputs inputs(*this);
    MemoListing listing(mmemo, memoryProbe);
    ComputeAndDraw(inputs, listing, decimalSeparator, iimg->Picture(), iimg2->Picture(), memoryProbe);
    listing.Finish();
}

void TfMain::bhelpClick()
{
    mmemo->clear();
    MemoListing listing(mmemo);
    for (const std::string& line : AboutLines())
        listing.AppendLine(line);
    listing.Finish();
}

namespace {

// The whole picture, as a copy of its own, or an empty clipboard when the
// picture has no surface yet.
void CopyToClipboard(PlotPictureWidget* picture)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (picture->Picture().HasSurface())
        clipboard->setImage(ImageOf(picture->Picture()));
}

}  // namespace

void TfMain::iimgClick()
{
    CopyToClipboard(iimg);
}

void TfMain::iimg2Click()
{
    CopyToClipboard(iimg2);
}

namespace {

// Alt with a key that gives a character (Ctrl+Alt is AltGr on some systems,
// which types characters).
bool IsAltCharacter(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier) &&
           !event.text().isEmpty() && event.text().at(0).isPrint();
}

}  // namespace

// An Alt key that no accelerator took reaches the focused control: it never
// types there. Its key may still carry an accelerator letter in another
// layout of the keyboard (the key of "В" while a Latin layout is active),
// which then presses its button as the accelerator would.
bool TfMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !IsAltCharacter(*static_cast<QKeyEvent*>(event)))
        return QWidget::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    std::vector<char32_t> characters = KeyCharactersInEveryLayout(key);
    for (const QChar c : key.text())
        characters.push_back(c.unicode());
    for (QPushButton* button : {bOk, bhelp, bclose}) {
        const QKeySequence accelerator = QKeySequence::mnemonic(button->text());
        if (accelerator.isEmpty())
            continue;
        const auto letter = static_cast<char32_t>(accelerator[0].key());
        if (std::any_of(characters.begin(), characters.end(),
                        [letter](char32_t c) { return QChar::toUpper(c) == letter; })) {
            button->setFocus(Qt::ShortcutFocusReason);
            button->animateClick();
            return true;
        }
    }
    return true;
}

void TfMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        decimalSeparator = RegionalDecimalSeparator();
    QWidget::changeEvent(event);
}

// Enter runs Compute from an edit field or the check box, as the default
// button would in a dialog; the buttons and the listing box take their own.
void TfMain::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* focus = focusWidget();
    if (enter && (qobject_cast<QLineEdit*>(focus) || focus == cdat)) {
        guard.Run([this] { bOkClick(); });
        return;
    }
    QWidget::keyPressEvent(event);
}
