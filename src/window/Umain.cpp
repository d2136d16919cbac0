#include "window/Umain.h"

#include <algorithm>
#include <limits>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>

#include "compute/about_lines.h"
#include "compute/compute_command.h"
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

constexpr int clientWidth = 894;
constexpr int clientHeight = 561;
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

QLabel* MakeLabel(QWidget* parent, int left, int top, const QString& text, bool big)
{
    auto* label = new QLabel(text, parent);
    if (big)
        label->setFont(WindowFont(19));
    label->move(left, top);
    label->adjustSize();  // labels size themselves to their text
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, int left, int top, Field field)
{
    auto* edit = new QLineEdit(QString::fromUtf8(DefaultFieldText(field)), parent);
    edit->setGeometry(left, top, 89, 21);
    // The whole text is read, however long: a cut text could still be a
    // number, just not the one typed.
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
}

QPushButton* MakeButton(QWidget* parent, int left, int top, int width, const QString& caption,
                        const QIcon& glyph)
{
    auto* button = new QPushButton(glyph, caption, parent);
    button->setIconSize(QSize(18, 18));
    button->setGeometry(left, top, width, 25);
    button->setAutoDefault(true);  // Enter on a focused button presses it
    return button;
}

}  // namespace

TfMain::TfMain(QWidget* parent) : QWidget(parent), decimalSeparator(RegionalDecimalSeparator())
{
    setWindowTitle(QString::fromUtf8(
        "Программа для изучения работы модернизированного генератора Ван-дер-Поля"));
    setFont(WindowFont(11));
    QPalette background = palette();
    background.setColor(QPalette::Window, background.color(QPalette::Button));
    setPalette(background);
    setAutoFillBackground(true);
    resize(clientWidth, clientHeight);

    // Created bottom-up where they overlap: the bevel lies under the buttons.
    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setGeometry(472, 496, 313, 41);

    iimg = new PlotPictureWidget(timePlotWidth, timePlotHeight, this);
    iimg->move(8, 8);
    iimg2 = new PlotPictureWidget(phasePlotWidth, phasePlotHeight, this);
    iimg2->move(400, 8);

    mmemo = new ListingBox(this);
    mmemo->setGeometry(16, 296, 193, 257);
    mmemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmemo->setTabChangesFocus(true);
    QPalette memoPalette = mmemo->palette();
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
    mmemo->setPalette(memoPalette);

    Label9 = MakeLabel(this, 232, 293, "x0 = ", true);
    ex0 = MakeEdit(this, 288, 296, Field::ex0);
    Label10 = MakeLabel(this, 232, 317, "y0 = ", true);
    ey0 = MakeEdit(this, 288, 320, Field::ey0);
    Label1 = MakeLabel(this, 232, 349, "h = ", true);
    eh = MakeEdit(this, 288, 352, Field::eh);
    Label2 = MakeLabel(this, 232, 373, "k = ", true);
    ek = MakeEdit(this, 288, 376, Field::ek);
    Label3 = MakeLabel(this, 224, 406, "A1 = ", true);
    ea1 = MakeEdit(this, 288, 408, Field::ea1);
    Label4 = MakeLabel(this, 224, 430, "A2 = ", true);
    ea2 = MakeEdit(this, 288, 432, Field::ea2);
    Label5 = MakeLabel(this, 224, 454, "A3 = ", true);
    ea3 = MakeEdit(this, 288, 456, Field::ea3);
    eh->setToolTip("Point of step");
    eh->setToolTipDuration(toolTipMilliseconds);
    ek->setToolTip("Quantity of steps");
    ek->setToolTipDuration(toolTipMilliseconds);

    cdat = new QCheckBox(QString::fromUtf8("Показывать детали"), this);
    cdat->setGeometry(264, 488, 137, 17);
    Label6 = MakeLabel(this, 240, 520, QString::fromUtf8("( Ограничение:  A2>=0 )"), false);
    Label7 = MakeLabel(this, 224, 538, QString::fromUtf8("( Ограничение:  0.1<= A3 <=10 )"), false);

    Image1 = new QLabel(this);
    Image1->setGeometry(472, 424, 313, 57);
    Image1->setScaledContents(true);  // 323 × 64 into 313 × 57, aspect not kept
    Image1->setPixmap(QPixmap::fromImage(EquationImage()));

    bOk = MakeButton(this, 480, 504, 91, QString::fromUtf8("&Вычислить"), CheckMarkGlyph());
    bOk->setDefault(true);
    bhelp = MakeButton(this, 576, 504, 105, QString::fromUtf8("&О программе"), QuestionMarkGlyph());
    bclose = MakeButton(this, 686, 504, 91, QString::fromUtf8("&Закрыть"), OpenDoorGlyph());

    // The tab order of the form, which differs from the visual one.
    const QList<QWidget*> tabOrder = {bOk, bclose, mmemo, eh, ek, ea1, ea2, ea3, bhelp, ex0, ey0, cdat};
    for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);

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
        const int left = std::max(desktop.left(), (whole.width() - (clientWidth + frame.left() + frame.right())) / 2);
        const int top = std::max(desktop.top(), (whole.height() - (clientHeight + frame.top() + frame.bottom())) / 2);
        setGeometry(left + frame.left(), top + frame.top(), clientWidth, clientHeight);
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
