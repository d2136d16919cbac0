/*
 * Lets the user type a parameter sweep, computes it on background threads and shows its picture as
 * runs finish. The form's texts become options, the options become checked inputs, and the inputs
 * start a background sweep that Refresh reads on a timer until it ends. A click on the picture
 * picks one run, which a second worker computes again for the side panel; from a locked run a
 * third worker can follow the orbit or trace the tongue. The work state, the sweep and the run
 * shown decide together which controls are enabled, so a change to them has to be followed by
 * EnableControls. Work handed to a worker gets its own copies of the inputs and gives back a
 * function that does the widget updates.
 */
#include "explorer_window/explorer_window.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "continuation/branch_picture.h"
#include "continuation/orbit.h"
#include "continuation/run_continuation.h"
#include "explore/column_picture.h"
#include "explore/explorer_texts.h"
#include "explore/saturating.h"
#include "explore/sweep_inputs.h"
#include "explore/sweep_memory.h"
#include "tool_options/read_sweep.h"
#include "explorer_window/background_work.h"
#include "explorer_window/continuation_texts.h"
#include "explorer_window/picture_view.h"
#include "run_view/run_view.h"
#include "explorer_window/sweep_in_background.h"
#include "platform/memory_headroom.h"
#include "platform/processors.h"
#include "platform/thread_memory.h"
#include "platform/qt/regional_separator.h"
#include "plot/picture_sizes.h"
#include "plot/qt/raster_image.h"
#include "run/fewest_digits.h"
#include "run/field_defaults.h"
#include "run/number_text.h"
#include "window/show_failure.h"

namespace {

namespace texts = explorer_texts;

// A click on a check box's caption, a label of its own so that it wraps,
// toggles the box, as a click on the box's own text does.
class TogglesOnClick : public QObject {
public:
    // The caption is both parent and watched widget, so the filter goes away with it and the
    // caller need not keep a pointer. The box is only pointed to, not owned.
    TogglesOnClick(QLabel* caption, QCheckBox* box) : QObject(caption), box_(box) { caption->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A click counts on the release of the left button. setEnabled does not stop toggle()
        // called from code, so a disabled box has to be asked for here.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && box_->isEnabled())
            box_->toggle();
        // The event is passed on after the toggle, so the label still handles the click itself.
        return QObject::eventFilter(watched, event);
    }

private:
    QCheckBox* box_;
};

// Keeps a scroll area as wide as its panel's narrowest layout (its widest
// button, its longest word), whatever the panel comes to show, so that the
// panel never scrolls sideways.
class FitsItsPanel : public QObject {
public:
    // The area must already have its widget, since both the filter and the first Fit use it.
    explicit FitsItsPanel(QScrollArea* area) : QObject(area), area_(area)
    {
        area->widget()->installEventFilter(this);
        // The first width is set by hand, as a later layout request may not come until the panel's
        // contents change.
        Fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt sends the panel a LayoutRequest when something inside it changes its size needs,
        // which is when the narrowest width may have changed.
        if (event->type() == QEvent::LayoutRequest)
            Fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void Fit()
    {
        // Room for the vertical scroll bar is kept even while it is hidden, so its appearance does
        // not narrow the panel. With a hint of 200, a bar of 15 and a frame of 1 the minimum is
        // 200 + 15 + 2 = 217; with a hint of 100 it would be 117, and 160 is taken.
        area_->setMinimumWidth(std::max(160, area_->widget()->minimumSizeHint().width() +
                                                 area_->verticalScrollBar()->sizeHint().width() + 2 * area_->frameWidth()));
    }
    QScrollArea* area_;
};

}  // namespace

// Builds the form, the picture and the run's panel, then lays them out and connects them. The
// order matters in places: ClearRun needs the buttons, labels and plots it touches, and the search
// for line edits needs the layouts to have given them to this window.
ExplorerWindow::ExplorerWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(texts::title);
    const std::string separator = RegionalDecimalSeparator();

    // Rows of the grid: 0 to 4 the inputs, 5 to 7 the horizontal range, 8 to 10 the vertical one,
    // 11 to 15 the run's settings, 16 to 19 buttons, progress, status and saving. Row 20 is empty
    // and takes the spare height, so the rest stays at the top.
    auto* form = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        form->addWidget(new QLabel(texts::inputCaptions[i]), i, 0);
        fields_[i] = new QLineEdit(QString::fromStdString(WithSeparator(texts::FieldStart(texts::inputs[i]), separator)));
        fields_[i]->setObjectName(QString("e") + QString(texts::inputCaptions[i]).toLower());
        form->addWidget(fields_[i], i, 1, 1, 4);
    }
    form->addWidget(new QLabel(texts::across), 5, 0, 1, 5);
    first_ = AddRangeControls(*form, 6, "1", texts::firstStart);
    secondShown_ = new QCheckBox(texts::up);
    secondShown_->setObjectName("map");
    form->addWidget(secondShown_, 8, 0, 1, 5);
    second_ = AddRangeControls(*form, 9, "2", texts::secondStart);
    // Adds one captioned spin box. The upper limit 1 << 30 is 1073741824, which still fits an int;
    // the lower one is the caller's, 0 for the transient and 1 for the others.
    const auto spin = [&](int row, const char* name, const char* caption, int low, int value) {
        form->addWidget(new QLabel(caption), row, 0, 1, 2);
        auto* box = new QSpinBox;
        box->setObjectName(name);
        box->setRange(low, 1 << 30);
        box->setValue(value);
        form->addWidget(box, row, 2, 1, 3);
        return box;
    };
    stepsPerPeriod_ = spin(11, "stepsPerPeriod", texts::stepsPerPeriod, 1, texts::stepsPerPeriodStart);
    transientPeriods_ = spin(12, "transientPeriods", texts::transientPeriods, 0, texts::transientPeriodsStart);
    periods_ = spin(13, "periods", texts::periods, 1, texts::periodsStart);
    lyapunov_ = new QCheckBox(texts::lyapunov);
    lyapunov_->setObjectName("lyapunov");
    form->addWidget(lyapunov_, 14, 0, 1, 5);
    follow_ = new QCheckBox(texts::follow);
    follow_->setObjectName("follow");
    form->addWidget(follow_, 15, 0, 1, 5);
    compute_ = new QPushButton(texts::compute);
    cancel_ = new QPushButton(texts::cancel);
    back_ = new QPushButton(texts::back);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(compute_);
    buttons->addWidget(cancel_);
    buttons->addWidget(back_);
    form->addLayout(buttons, 16, 0, 1, 5);
    progress_ = new QProgressBar;
    // Progress is counted in thousandths, whatever the number of runs; Refresh does the scaling.
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    form->addWidget(progress_, 17, 0, 1, 5);
    status_ = new QLabel;
    form->addWidget(status_, 18, 0, 1, 5);
    savePicture_ = new QPushButton(texts::savePicture);
    savePoints_ = new QPushButton(texts::savePoints);
    saveRuns_ = new QPushButton(texts::saveRuns);
    copyPicture_ = new QPushButton(texts::copyPicture);
    auto* saving = new QGridLayout;
    saving->addWidget(savePicture_, 0, 0);
    saving->addWidget(copyPicture_, 0, 1);
    saving->addWidget(savePoints_, 1, 0);
    saving->addWidget(saveRuns_, 1, 1);
    form->addLayout(saving, 19, 0, 1, 5);
    form->setRowStretch(20, 1);
    // Disabling leaves the texts and the count as they are, so they are back when the box is
    // ticked again.
    const auto enableSecond = [this](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(second_.input), static_cast<QWidget*>(second_.from),
                           static_cast<QWidget*>(second_.to), static_cast<QWidget*>(second_.count)})
            w->setEnabled(on);
    };
    // The box starts unticked and toggled is sent only on a change, so the first state is set by
    // hand.
    enableSecond(false);
    connect(secondShown_, &QCheckBox::toggled, this, enableSecond);

    // The pictures keep their pixels and scroll where the screen is too
    // small for them, so that the window always fits on it.
    picture_ = new PictureView;
    auto* pictureArea = new QScrollArea;
    pictureArea->setWidget(picture_);
    pictureArea->setMinimumSize(240, 160);
    // What the pointer is over, under the picture.
    underPointer_ = new QLabel(texts::lookCloserHint);
    underPointer_->setObjectName("underPointer");
    underPointer_->setWordWrap(true);
    auto* picturePanel = new QVBoxLayout;
    picturePanel->addWidget(pictureArea, 1);
    picturePanel->addWidget(underPointer_);

    runDescription_ = new QLabel;
    runDescription_->setWordWrap(true);
    timePlot_ = new PictureView;
    phasePortrait_ = new PictureView;
    followOrbit_ = new QPushButton(texts::followOrbit);
    followOrbit_->setObjectName("followOrbit");
    traceTongue_ = new QPushButton(texts::traceTongue);
    traceTongue_->setObjectName("traceTongue");
    continuation_ = new QLabel;
    continuation_->setObjectName("continuation");
    continuation_->setWordWrap(true);
    continuing_ = std::make_unique<BackgroundWork>();
    // This has to come after the buttons, labels and plots above exist, and before the plot areas
    // below, which take their heights from the plots.
    ClearRun();  // and every control as it is while nothing computes
    auto* runPanel = new QWidget;
    auto* runLayout = new QVBoxLayout(runPanel);
    runLayout->addWidget(runDescription_);
    wholeRun_ = new QCheckBox;
    wholeRun_->setObjectName("wholeRun");
    wholeRun_->setAccessibleName(texts::wholeRun);
    auto* wholeRunCaption = new QLabel(texts::wholeRun);
    wholeRunCaption->setWordWrap(true);
    wholeRunCaption->setBuddy(wholeRun_);
    // Not kept in a variable because the caption owns it.
    new TogglesOnClick(wholeRunCaption, wholeRun_);
    auto* wholeRunRow = new QHBoxLayout;
    wholeRunRow->addWidget(wholeRun_);
    wholeRunRow->addWidget(wholeRunCaption, 1);
    runLayout->addLayout(wholeRunRow);
    auto* continuing = new QVBoxLayout;
    continuing->addWidget(followOrbit_);
    continuing->addWidget(traceTongue_);
    runLayout->addLayout(continuing);
    runLayout->addWidget(continuation_);
    // The run's plots keep their pixels and each scrolls sideways where the
    // panel is narrower than it; the panel itself never does, so that its
    // texts wrap to its width and are seen whole.
    for (PictureView* plot : {timePlot_, phasePortrait_}) {
        auto* plotArea = new QScrollArea;
        plotArea->setWidget(plot);
        plotArea->setFrameShape(QFrame::NoFrame);
        plotArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The height is fixed once, from the blank picture ClearRun has put in, with room below
        // for the horizontal scroll bar so that it does not cover the plot.
        plotArea->setFixedHeight(plot->height() + plotArea->horizontalScrollBar()->sizeHint().height());
        runLayout->addWidget(plotArea);
    }
    runLayout->addStretch(1);
    auto* runArea = new QScrollArea;
    runArea->setWidget(runPanel);
    // The panel follows the area's width, which is what lets its word-wrapped labels wrap instead
    // of running off to the side.
    runArea->setWidgetResizable(true);
    runArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    runArea->setMinimumHeight(160);
    // Made after setWidget, because it reads the area's widget at once.
    new FitsItsPanel(runArea);

    auto* formPanel = new QWidget;
    formPanel->setLayout(form);
    auto* formArea = new QScrollArea;
    formArea->setWidget(formPanel);
    formArea->setWidgetResizable(true);
    // The whole form where the screen has room for it beside the pictures.
    formArea->setMinimumSize(std::min(formPanel->sizeHint().width() + 20, 320), 160);

    auto* main = new QHBoxLayout(this);
    main->addWidget(formArea);
    main->addLayout(picturePanel, 1);
    main->addWidget(runArea);
    // Room for the whole orbit diagram and the run's two plots, as far as
    // the screen has it (its frame left room too).
    const QSize wanted(
        formPanel->sizeHint().width() + 20 + orbitDiagramWidth + std::max(timePlotWidth, phasePlotWidth) + 80,
        std::max({formPanel->sizeHint().height(), orbitDiagramHeight, timePlotHeight + phasePlotHeight + 60}) + 40);
    // boundedTo takes the smaller width and the smaller height separately, so a wide but low
    // screen shortens the window without narrowing it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(wanted.boundedTo(screen->availableGeometry().size() - QSize(40, 80)));
    else
        resize(wanted);

    // The picture drawn anew as runs arrive, ten times a second: a run
    // finishing is too often, and the sweep's end is delivered of itself.
    timer_ = new QTimer(this);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &ExplorerWindow::Refresh);
    connect(compute_, &QPushButton::clicked, this, &ExplorerWindow::Compute);
    // Enter in a field computes, as in the main window.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::returnPressed, this, &ExplorerWindow::Compute);
    connect(cancel_, &QPushButton::clicked, this, &ExplorerWindow::Cancel);
    connect(picture_, &PictureView::clicked, this, &ExplorerWindow::ShowRunAt);
    connect(picture_, &PictureView::copyAsked, this, &ExplorerWindow::CopyPicture);
    connect(picture_, &PictureView::dragged, this, &ExplorerWindow::LookCloser);
    connect(back_, &QPushButton::clicked, this, &ExplorerWindow::GoBack);
    connect(followOrbit_, &QPushButton::clicked, this, &ExplorerWindow::FollowOrbit);
    connect(traceTongue_, &QPushButton::clicked, this, &ExplorerWindow::TraceTongue);
    connect(picture_, &PictureView::hovered, this, [this](int x, int y) {
        // Before the first sweep, and where the sweep has nothing to say of the point, the hint
        // takes the text's place.
        const std::optional<std::string> text = sweep_ ? sweep_->TextAt(x, y) : std::nullopt;
        underPointer_->setText(text ? QString::fromStdString(*text) : QString(texts::lookCloserHint));
    });
    connect(picture_, &PictureView::left, this, [this] { underPointer_->setText(texts::lookCloserHint); });
    // The other part of the run is not at hand, so the shown run is computed again; AskForRun
    // reads the box itself.
    connect(wholeRun_, &QCheckBox::toggled, this, [this] {
        if (sweep_ && runShown_)
            AskForRun(*runShown_);
    });
    connect(savePicture_, &QPushButton::clicked, this, [this] { Save(Saved::picture); });
    connect(savePoints_, &QPushButton::clicked, this, [this] { Save(Saved::points); });
    connect(saveRuns_, &QPushButton::clicked, this, [this] { Save(Saved::runs); });
    connect(copyPicture_, &QPushButton::clicked, this, &ExplorerWindow::CopyPicture);
    // The usual keys: Ctrl+S saves the picture anywhere in the window;
    // Ctrl+C copies it where the picture has the focus (a field's own copy
    // stays the field's).
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, [this] { Save(Saved::picture); });
    picture_->setFocusPolicy(Qt::ClickFocus);
    // folder_ is read when the dialog opens, not here, so each dialog starts where the last file
    // was saved.
    chooser_ = [this](const QString& caption, const QString& name, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, QDir(folder_).filePath(name), filter);
    };
    folder_ = QDir::homePath();
    runs_ = std::make_unique<BackgroundWork>();
}

// Defined here because the header only declares the classes behind the unique pointers, and
// deleting them needs their full definitions. Members go in reverse order of declaration: the
// continuation's worker, then the runs' worker, then the sweep, all before QWidget deletes the
// child widgets.
ExplorerWindow::~ExplorerWindow() = default;

// Puts the run's panel back to its empty state. The run is forgotten before EnableControls is
// called, so that the two continuation buttons come out disabled.
void ExplorerWindow::ClearRun()
{
    runShown_.reset();
    runDescription_->setText(texts::clickHint);
    // Cleared only where it says something: clearing relays the run's panel
    // out, and its repainting fills wide areas with Qt's own threads, which
    // hang where no thread can start.
    if (!continuation_->text().isEmpty())
        continuation_->clear();
    EnableControls();
    // Blank until a run is shown, at the size its plots will have.
    const auto blank = [](int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    };
    timePlot_->SetImage(blank(timePlotWidth, timePlotHeight));
    phasePortrait_->SetImage(blank(phasePlotWidth, phasePlotHeight));
}

// Fills two grid rows, `row` and the one below it: input, from and to in the first, the number of
// values in the second. The object names end in `number`, which keeps the two sets apart.
ExplorerWindow::RangeControls ExplorerWindow::AddRangeControls(QGridLayout& form, int row, const char* number,
                                                               const texts::VariationStart& start)
{
    const std::string separator = RegionalDecimalSeparator();
    const auto text = [&](const char* value) { return QString::fromStdString(WithSeparator(value, separator)); };
    // The initialisers follow the order of the struct's members; from and to have the same type,
    // so swapping them would still compile.
    RangeControls v{new QComboBox, new QLineEdit(text(start.from)), new QLineEdit(text(start.to)), new QSpinBox};
    // The items go in caption order, so an item's index is also its index in texts::inputs, which
    // FormOptions relies on to turn the choice back into a field.
    for (const char* caption : texts::inputCaptions)
        v.input->addItem(caption);
    v.input->setCurrentIndex(start.input);
    v.count->setRange(1, 1 << 30);
    v.count->setValue(start.count);
    v.input->setObjectName(QString("input") + number);
    v.from->setObjectName(QString("from") + number);
    v.to->setObjectName(QString("to") + number);
    v.count->setObjectName(QString("values") + number);
    form.addWidget(v.input, row, 0);
    form.addWidget(new QLabel(texts::from), row, 1);
    form.addWidget(v.from, row, 2);
    form.addWidget(new QLabel(texts::to), row, 3);
    form.addWidget(v.to, row, 4);
    form.addWidget(new QLabel(texts::values), row + 1, 1, 1, 2);
    form.addWidget(v.count, row + 1, 3, 1, 2);
    return v;
}

bool ExplorerWindow::Running() const
{
    // Until the last runs are drawn, not only computed.
    return work_ == Work::sweep;
}

// Asks the runs' worker and not work_: showing a run is not part of the window's work state and
// can go on during a sweep.
bool ExplorerWindow::ShowingRun() const
{
    return runs_->Busy();
}

bool ExplorerWindow::Continuing() const
{
    return work_ == Work::continuation;
}

namespace {

// The form's words for what it cannot take: the field or range by its label,
// before the core's own text.
void FieldOfTheForm(Field field, const std::string& failure)
{
    throw Exception(texts::FieldAt(field) + failure);
}

// `variation` counts from 0 and `from` tells which end of the range is meant.
void BoundOfTheForm(const SweepOptions&, std::size_t variation, bool from, const std::string& failure)
{
    throw Exception(texts::RangeAt(variation, from ? texts::from : texts::to) + failure);
}

void RefuseOnTheForm(const SweepCheck& check, const SweepOptions&)
{
    throw Exception(texts::ProblemText(check.problem));
}

const SweepWording formWording = {FieldOfTheForm, BoundOfTheForm, RefuseOnTheForm};

}  // namespace

// Collects the form as text and leaves parsing and checking to ReadSweep. It reads nothing but the
// controls, so it can be called at any time.
SweepOptions ExplorerWindow::FormOptions() const
{
    SweepOptions options;
    for (const RangeControls* v : {&first_, &second_}) {
        // The second range is the last in the list, so leaving the loop skips just that one.
        if (v == &second_ && !secondShown_->isChecked())
            break;
        const Field input = texts::inputs[v->input->currentIndex()];
        options.vary.push_back({std::string(VariedName(input)), v->from->text().toStdString(),
                                v->to->text().toStdString(), std::to_string(v->count->value())});
    }
    // A varied input's field is not read: its values are the range's.
    for (int i = 0; i < 5; ++i) {
        const std::string name(VariedName(texts::inputs[i]));
        // If A3 is varied, whatever stands in its field is left out, so even a half-typed number
        // there does no harm. With the second range off, its input is not in the list and its
        // field is read as usual.
        if (std::none_of(options.vary.begin(), options.vary.end(), [&](const VaryOption& v) { return v.name == name; }))
            options.fields[texts::inputs[i]] = fields_[i]->text().toStdString();
    }
    options.stepsPerPeriod = stepsPerPeriod_->value();
    options.transientPeriods = transientPeriods_->value();
    options.periods = periods_->value();
    options.lyapunov = lyapunov_->isChecked();
    options.follow = follow_->isChecked();
    return options;
}

// Returns null when the inputs are refused, after the failure has been shown, so the caller only
// has to stop. A UsageError is caught by itself because its message has to be wrapped in an
// Exception first.
std::unique_ptr<SweepInputs> ExplorerWindow::ReadInputs()
{
    try {
        return std::make_unique<SweepInputs>(ReadSweep(FormOptions(), RegionalDecimalSeparator(), formWording));
    } catch (const UsageError& error) {
        ShowFailure(Exception(error.message), presenter_);
    } catch (...) {
        ShowFailure(CurrentFailure(), presenter_);
    }
    return nullptr;
}

// Starts a sweep from the form. Everything that can refuse comes before work_ is set, so each
// early return leaves the window idle.
void ExplorerWindow::Compute()
{
    if (work_ != Work::none)
        return;
    // Read before the old sweep is dropped: a mistyped field leaves the picture and the shown run
    // as they were.
    const std::unique_ptr<SweepInputs> inputs = ReadInputs();
    if (!inputs)
        return;
    // The runs of the sweep before, and the run shown of it, go.
    sweep_.reset();
    // A run of the old sweep may still be computing; without this it could appear in the panel
    // that is about to be cleared.
    runs_->Forget();
    ClearRun();
    // A thread a processor, or as many as the memory there is holds (the
    // progress line says so).
    const std::uint64_t headroom = MemoryHeadroom(SystemMemoryLimits);
    // Tells whether the sweep with this many threads, together with what is kept for each run,
    // stays within the headroom. Address space is counted for one thread more than asked.
    const auto fits = [&](int threads) {
        const std::uint64_t threadsAddressSpace = ThreadsAddressSpace(static_cast<std::uint64_t>(threads) + 1);
        return Plus(SweepMemory(*inputs, threads, true, threadsAddressSpace),
                    Times(static_cast<std::uint64_t>(inputs->RunCount()), SweepInBackground::MemoryPerRun())) <= headroom;
    };
    int threads = AvailableProcessors();
    // Counts down to the largest number that fits: with 8 processors and room for 5 threads it
    // tries 8, 7 and 6 and stops at 5. It ends at 1 without testing it, so that case is checked
    // next.
    while (threads > 1 && !fits(threads))
        --threads;
    // Not even one thread fits. The old sweep is already gone, and ClearRun has set the controls
    // to match.
    if (!fits(threads)) {
        ShowFailure(MemoryFailure(MemoryShortage::elsewhere), presenter_);
        return;
    }
    try {
        // The inputs are passed on from a pointer local to this function; later readers take them
        // from sweep_->Sweep(). If the constructor throws, sweep_ stays null.
        sweep_ = std::make_unique<SweepInBackground>(*inputs, threads, [this] { Refresh(); });
    } catch (const NoThreadStarted& none) {
        ShowFailure(Exception(texts::NoThread(texts::forRuns, none.reason)), presenter_);
        return;
    } catch (...) {
        ShowFailure(CurrentFailure(), presenter_);
        return;
    }
    startedAt_ = QDateTime::currentMSecsSinceEpoch();
    // Set, and the timer started, before Refresh is called: a short sweep may be over by then, and
    // Refresh has to be the one to set the window idle and stop the timer.
    work_ = Work::sweep;
    EnableControls();
    // The frame marked a run of the sweep before.
    picture_->SetMark(std::nullopt);
    timer_->start();
    Refresh();
}

// Only asks for the stop. work_ changes later, when Refresh finds the sweep finished or the
// continuation's result is delivered, so until then nothing else can start.
void ExplorerWindow::Cancel()
{
    if (work_ == Work::continuation)
        continuing_->Cancel();
    else if (work_ == Work::sweep)
        sweep_->Cancel();
}

// Takes what the sweep has ready and draws it. Called by the timer, by the sweep at its end and
// once by Compute; the call that finds the sweep finished returns the window to idle.
void ExplorerWindow::Refresh()
{
    if (!sweep_)
        return;
    sweep_->Gather();
    const bool finished = sweep_->Finished();
    const std::int64_t done = sweep_->Done();
    const std::int64_t total = sweep_->Sweep().RunCount();
    picture_->SetImage(ImageOf(sweep_->Picture()));
    // Multiplied before dividing, in 64 bits, as done / total alone would be 0 until the end: 3
    // runs of 8 give 3000 / 8 = 375. The form asks for at least one value a range, so total is not
    // 0.
    progress_->setValue(static_cast<int>(done * 1000 / total));
    const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - startedAt_;
    // A cancel that comes after the last run has been done changes nothing, and the sweep counts
    // as finished.
    const texts::SweepState state = !finished                                   ? texts::SweepState::running
                                    : sweep_->Cancelled() && done < total ? texts::SweepState::cancelled
                                                                          : texts::SweepState::finished;
    std::string line = texts::ProgressText(state, done, total, elapsed);
    // Says why fewer threads run than there are processors. With 8 processors, 6 asked for and 4
    // running, the system refused some; with 6 asked for and 6 running, Compute had lowered the
    // number for memory.
    if (const int processors = AvailableProcessors(); sweep_->Threads() < processors)
        line += texts::ThreadsText(sweep_->Threads(), processors,
                                   sweep_->Threads() < sweep_->ThreadsAsked() ? texts::FewerThreads::system
                                                                              : texts::FewerThreads::memory);
    status_->setText(QString::fromStdString(line));
    // The failure comes last, so that the timer is stopped and the controls are right while it is
    // on show.
    if (finished) {
        timer_->stop();
        work_ = Work::none;
        EnableControls();
        if (const std::optional<Exception> failure = sweep_->Failure())
            ShowFailure(*failure, presenter_);
    }
}

// Works during a sweep too, as it needs only a sweep and a run at that point; a click elsewhere
// leaves the shown run alone.
void ExplorerWindow::ShowRunAt(int x, int y)
{
    if (!sweep_)
        return;
    const std::optional<std::int64_t> index = sweep_->RunAt(x, y);
    if (!index)
        return;
    // Set before EnableControls, which asks whether this run is locked.
    runShown_ = index;
    EnableControls();
    if (const std::optional<PlotArea> place = sweep_->PlaceOf(*index))
        picture_->SetMark(QRect(place->left, place->top, place->Width(), place->Height()));
    AskForRun(*index);
}

// Needs a sweep, which both callers check. The old plots stay until the new ones are delivered.
void ExplorerWindow::AskForRun(std::int64_t index)
{
    const RunPart part = wholeRun_->isChecked() ? RunPart::whole : RunPart::settled;
    // The worker gets copies of the inputs, the index and the part, so a new sweep can replace
    // sweep_ while it computes. Widgets are touched only in the function it returns.
    const auto show = [this, sweep = sweep_->Sweep(), index, part](StopToken stop) -> std::function<void()> {
        try {
            // std::function needs a copyable callable; the shared pointer makes copies cheap, as
            // they share one view with its two images.
            auto view = std::make_shared<RunView>(ShowRun(sweep, index, part, stop));
            return [this, view] {
                FailureGuard{presenter_}.Run([&] {
                    runDescription_->setText(QString::fromStdString(view->description));
                    timePlot_->SetImage(ImageOf(view->timePlot));
                    phasePortrait_->SetImage(ImageOf(view->phasePortrait));
                });
            };
        } catch (const RunStopped&) {
            return [] {};  // replaced, forgotten or the window closing: shown never
        } catch (...) {
            // The failure is taken here, while the exception is being handled, because the
            // returned function runs after that.
            return [this, failure = CurrentFailure()] { ShowFailure(failure, presenter_); };
        }
    };
    try {
        runs_->Start(show);
    } catch (const NoThreadStarted& none) {
        ShowFailure(Exception(texts::NoThread(texts::forRuns, none.reason)), presenter_);
    }
}

// Asks for a path, writes the chosen kind of file and reports in the status line. Saving is
// allowed during a continuation, which leaves the sweep's runs alone.
void ExplorerWindow::Save(Saved what)
{
    if (!sweep_ || Running())
        return;
    const char* caption = what == Saved::picture ? texts::savePicture : what == Saved::points ? texts::savePoints
                                                                                              : texts::saveRuns;
    const QString name = what == Saved::picture ? "picture.png" : what == Saved::points ? "points.csv" : "runs.csv";
    // U+2026 is the ellipsis, taken out of the button's caption to make the dialog's title.
    const QString path = chooser_(QString(caption).remove(QChar(0x2026)), name,
                                  what == Saved::picture ? "PNG (*.png)" : "CSV (*.csv)");
    if (path.isEmpty())
        return;
    // Remembered before writing, so the next dialog opens in the chosen folder even if this save
    // fails.
    folder_ = QFileInfo(path).absolutePath();
    const std::string file = path.toStdString();
    // The three savers return an empty text on success and the reason otherwise.
    const std::string failure = what == Saved::picture ? sweep_->SavePicture(file)
                                : what == Saved::points ? sweep_->SavePoints(file)
                                                        : sweep_->SaveRuns(file);
    if (!failure.empty()) {
        ShowFailure(Exception(texts::CannotSave(file, failure)), presenter_);
        return;
    }
    status_->setText(QString::fromStdString(texts::Saved(file)));
}

// Copies the image as shown, so a followed orbit or traced boundary drawn over it is copied too.
void ExplorerWindow::CopyPicture()
{
    if (!sweep_ || Running())
        return;
    QGuiApplication::clipboard()->setImage(picture_->Image());
    status_->setText(texts::copied);
}

ExplorerWindow::Ranges ExplorerWindow::RangesTyped() const
{
    return {first_.from->text(), first_.to->text(), second_.from->text(), second_.to->text()};
}

// Sets the four bounds only; which inputs are varied and how many values each has stay as the form
// has them.
void ExplorerWindow::TypeRanges(const Ranges& ranges)
{
    first_.from->setText(ranges.from1);
    first_.to->setText(ranges.to1);
    second_.from->setText(ranges.from2);
    second_.to->setText(ranges.to2);
}

// Types the dragged rectangle's ranges into the form and computes them as if the user had, so the
// same checks apply.
void ExplorerWindow::LookCloser(int x0, int y0, int x1, int y1)
{
    if (!sweep_ || work_ != Work::none)
        return;
    const std::optional<std::vector<Variation>> closer = sweep_->Within(x0, y0, x1, y1);
    if (!closer)
        return;
    // Each value as the fields take it, with the regional separator.
    const std::string separator = RegionalDecimalSeparator();
    // FewestDigits writes a point, which ReadSweep would not expect under another regional
    // separator: with a comma, 1.5 is typed as 1,5. A number without a point stays as it is.
    const auto text = [&](double value) {
        std::string written = FewestDigits(value);
        if (const auto point = written.find('.'); point != std::string::npos)
            written.replace(point, 1, separator);
        return QString::fromStdString(written);
    };
    // The texts are kept as typed, not as numbers, so going back restores them to the letter.
    looks_.push_back(RangesTyped());
    Ranges ranges = looks_.back();
    ranges.from1 = text((*closer)[0].from);
    ranges.to1 = text((*closer)[0].to);
    // With one varied input there is no second entry, and the vertical range keeps the texts it
    // had.
    if (closer->size() > 1) {
        ranges.from2 = text((*closer)[1].from);
        ranges.to2 = text((*closer)[1].to);
    }
    TypeRanges(ranges);
    Compute();
}

// Undoes closer looks one at a time, the latest first: after two looks, the first step back gives
// the first look's ranges and the second the original ones.
void ExplorerWindow::GoBack()
{
    if (looks_.empty() || work_ != Work::none)
        return;
    TypeRanges(looks_.back());
    // Removed only now, because TypeRanges was given a reference into the list.
    looks_.pop_back();
    Compute();
}

// Works everything out afresh from the state and keeps none of its own, so calling it once too
// often does no harm.
void ExplorerWindow::EnableControls()
{
    const bool idle = work_ == Work::none;
    compute_->setEnabled(idle);
    cancel_->setEnabled(!idle);
    back_->setEnabled(idle && !looks_.empty());
    // What a sweep gave is saved once its runs are all drawn.
    for (QPushButton* button : {savePicture_, savePoints_, saveRuns_, copyPicture_})
        button->setEnabled(sweep_ && work_ != Work::sweep);
    // The tests run from left to right and stop at the first that fails, so sweep_ and runShown_
    // are known to be set before they are used.
    const bool can = sweep_ && idle && runShown_ && FollowableSweep(sweep_->Sweep()) && sweep_->Locked(*runShown_);
    // Two varied inputs make a map; at most one of the two buttons is enabled, the tongue's on a
    // map and the orbit's otherwise.
    const bool map = sweep_ && sweep_->Sweep().varied.size() == 2;
    followOrbit_->setEnabled(can && !map);
    traceTongue_->setEnabled(can && map);
}

// Runs `work` on the shown run in the background, for both FollowOrbit and TraceTongue. The worker
// turns each outcome (done, stopped, no orbit, another failure) into a function that updates the
// window later.
void ExplorerWindow::Continue(const char* doing, ContinuedWork work)
{
    if (!sweep_ || work_ != Work::none || !runShown_)
        return;
    // Gives nothing if the run is not locked, and then nothing starts.
    const std::optional<LockedRun> run = sweep_->LockedRunOf(*runShown_);
    if (!run)
        return;
    // The sweep's own line comes back when the continuation is done.
    const QString before = status_->text();
    status_->setText(doing);
    const auto follow = [this, sweep = sweep_->Sweep(), index = *runShown_, run = *run, work, before](StopToken stop) {
        std::function<void()> shown;
        try {
            auto done = std::make_shared<Continued>(work(sweep, index, run, stop));
            // The work may return a result although it was asked to stop; the request is read once
            // it is over, and such a result is dropped.
            shown = [this, done, before, stopped = stop.StopRequested()] {
                if (stopped) {
                    status_->setText(texts::continuationCancelled);
                    return;
                }
                // The overlay goes into the sweep before its picture is taken, so the image drawn
                // next includes it.
                sweep_->SetOverlay(std::move(done->overlay));
                picture_->SetImage(ImageOf(sweep_->Picture()));
                continuation_->setText(QString::fromStdString(done->text));
                status_->setText(before);
            };
        } catch (const RunStopped&) {
            shown = [this] { status_->setText(texts::continuationCancelled); };
        } catch (const OrbitFailure& failure) {
            shown = [this, before, message = failure.message] {
                status_->setText(before);
                ShowFailure(Exception(texts::NoOrbit(message)), presenter_);
            };
        } catch (...) {
            shown = [this, before, failure = CurrentFailure()] {
                status_->setText(before);
                ShowFailure(failure, presenter_);
            };
        }
        // Whatever the outcome, the window is idle again before it is shown, so a failure on
        // display does not leave the controls locked.
        return std::function<void()>([this, shown] {
            work_ = Work::none;
            EnableControls();
            shown();
        });
    };
    try {
        continuing_->Start(follow);
    } catch (const NoThreadStarted& none) {
        status_->setText(before);
        ShowFailure(Exception(texts::NoThread(texts::forContinuation, none.reason)), presenter_);
        return;
    }
    // Set only once a thread has started, so a failed start leaves the window idle. This relies on
    // the result being delivered after Start returns; delivered inside it, the idle state would be
    // overwritten here.
    work_ = Work::continuation;
    EnableControls();
}

void ExplorerWindow::FollowOrbit()
{
    // Captures nothing of the window, since it runs on the worker; what it needs comes in as
    // arguments. varied[0] is the horizontal input.
    Continue(texts::following, [](const SweepInputs& sweep, std::int64_t index, const LockedRun& run, StopToken stop) {
        const std::vector<Branch> branches = FollowRunsOrbit(sweep, index, run, stop);
        Overlay overlay = BranchOverlay(branches);
        overlay.colour = colorRed;
        return Continued{overlay, BranchesText(branches, sweep.varied[0].field)};
    });
}

void ExplorerWindow::TraceTongue()
{
    // Reads varied[1], which exists because the button is enabled only when two inputs are varied.
    Continue(texts::tracing, [](const SweepInputs& sweep, std::int64_t index, const LockedRun& run, StopToken stop) {
        const TongueBoundaries tongue = TraceRunsTongue(sweep, index, run, stop);
        return Continued{CurveOverlay(tongue.curves), TongueText(tongue, sweep.varied[0].field, sweep.varied[1].field)};
    });
}
