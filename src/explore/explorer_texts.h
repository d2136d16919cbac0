#pragma once
// The explorer's interface texts and the inputs it starts with, for its
// window and the page's view alike.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "explore/sweep_inputs.h"
#include "run/field_defaults.h"

namespace explorer_texts {

inline constexpr const char* title = "Исследование генератора Ван-дер-Поля";
// The five inputs a sweep takes, in the order of the form.
inline constexpr Field inputs[5] = {Field::ex0, Field::ey0, Field::ea1, Field::ea2, Field::ea3};
inline constexpr const char* inputCaptions[5] = {"x0", "y0", "A1", "A2", "A3"};
inline constexpr const char* across = "По горизонтали:";
inline constexpr const char* up = "По вертикали (карта):";
inline constexpr const char* from = "от";
inline constexpr const char* to = "до";
inline constexpr const char* values = "значений";
inline constexpr const char* stepsPerPeriod = "Шагов за период";
inline constexpr const char* transientPeriods = "Пропустить периодов";
inline constexpr const char* periods = "Записать периодов";
inline constexpr const char* lyapunov = "Показатель Ляпунова";
inline constexpr const char* follow = "Каждый прогон — с конца предыдущего";
// Saving and copying what a sweep gave.
inline constexpr const char* savePicture = "Сохранить рисунок…";
inline constexpr const char* savePoints = "Сохранить точки…";
inline constexpr const char* saveRuns = "Сохранить прогоны…";
inline constexpr const char* copyPicture = "Копировать рисунок";
inline constexpr const char* copied = "Рисунок скопирован";
inline constexpr const char* wholeRun = "Весь прогон, с переходным процессом";
// What a locked run offers: its orbit followed along the horizontal input,
// or on a map its tongue's boundaries.
inline constexpr const char* followOrbit = "Проследить орбиту";
inline constexpr const char* traceTongue = "Границы языка";
inline constexpr const char* following = "Орбита прослеживается…";
inline constexpr const char* tracing = "Границы языка прослеживаются…";
inline constexpr const char* continuationCancelled = "Прослеживание отменено";
// Where no orbit could be followed, the core's reason after.
inline std::string NoOrbit(const std::string& reason)
{
    return "Орбиту не удалось проследить: " + reason + ".";
}
inline std::string Saved(const std::string& path)
{
    return "Сохранено: " + path;
}
inline std::string CannotSave(const std::string& path, const std::string& reason)
{
    return "Не удалось записать '" + path + "': " + reason;
}
inline constexpr const char* compute = "&Вычислить";
inline constexpr const char* cancel = "&Отмена";
// Back to the range before the last closer look.
inline constexpr const char* back = "&Назад";
inline constexpr const char* lookCloserHint =
    "Наведите указатель, чтобы узнать прогон; обведите область, чтобы рассмотреть её ближе.";
inline constexpr const char* clickHint = "Щёлкните точку или клетку, чтобы увидеть этот прогон.";
// The progress line: "Готово D из N, осталось m:ss" while it runs.
inline constexpr const char* doneOf = "Готово %1 из %2";
inline constexpr const char* timeLeft = ", осталось %1";
inline constexpr const char* cancelledAt = "Отменено: готово %1 из %2";
// "Готово: N прогонов за m:ss", the noun agreeing with N (RunsNoun).
inline constexpr const char* finishedIn = "Готово: %1 %2 за %3";
// Runs that came back from a worker but are no whole runs of this sweep.
inline constexpr const char* damagedRuns = "Прогоны, полученные от исполнителя, повреждены: вычисление остановлено.";

// What a field of the explorer's form starts with, written with a decimal
// comma: the window's own defaults but A1 = 3, where the forced oscillator
// locks, turns quasi-periodic and chaotic within the first variation's
// range (the main window's 1.5 gives one smooth curve there). A sweep's
// options that leave a field out take the window's default, as the tools do.
inline const char* FieldStart(Field field)
{
    return field == Field::ea1 ? "3" : DefaultFieldText(field);
}

// What a variation starts with: the input (an index into `inputs`), FROM
// and TO as written with a decimal comma, N.
struct VariationStart {
    int input;
    const char* from;
    const char* to;
    std::int32_t count;
};
inline constexpr VariationStart firstStart = {4, "1,5", "2", 200};
inline constexpr VariationStart secondStart = {3, "0", "8", 100};
inline constexpr std::int32_t stepsPerPeriodStart = 256;
inline constexpr std::int32_t transientPeriodsStart = 100;
inline constexpr std::int32_t periodsStart = 100;

// A noun's form as it agrees with a count: `one` after 1, 21, 101; `few`
// after 2–4, 22–24; `many` after 0, 5–20, 25–30, 111.
inline const char* Agreeing(std::int64_t count, const char* one, const char* few, const char* many)
{
    const std::int64_t lastTwo = count % 100;
    const std::int64_t last = count % 10;
    if (last == 1 && lastTwo != 11)
        return one;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return few;
    return many;
}

// "прогон" as it agrees with a count: 1 прогон, 2 прогона, 5 прогонов.
inline const char* RunsNoun(std::int64_t count)
{
    return Agreeing(count, "прогон", "прогона", "прогонов");
}

// A time as the progress line writes it, m:ss, to the nearest second.
inline std::string MinutesAndSeconds(std::int64_t milliseconds)
{
    const std::int64_t seconds = (milliseconds + 500) / 1000;
    std::string text = std::to_string(seconds / 60);
    text += seconds % 60 < 10 ? ":0" : ":";
    text += std::to_string(seconds % 60);
    return text;
}

// `text` with %1, %2, … replaced by the values in turn.
inline std::string Filled(std::string text, std::initializer_list<std::string> values)
{
    int n = 1;
    for (const std::string& value : values) {
        std::string mark(1, '%');
        mark += std::to_string(n++);
        if (const std::size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), value);
    }
    return text;
}

enum class SweepState { running, cancelled, finished };

// The line under the explorer's picture: the runs done of all and the time
// left while it runs (from the time so far, once a run is done), the runs
// done when it was cancelled, the runs and the time it took once finished.
inline std::string ProgressText(SweepState state, std::int64_t done, std::int64_t total, std::int64_t elapsedMs)
{
    switch (state) {
    case SweepState::cancelled:
        return Filled(cancelledAt, {std::to_string(done), std::to_string(total)});
    case SweepState::finished:
        return Filled(finishedIn, {std::to_string(total), RunsNoun(total), MinutesAndSeconds(elapsedMs)});
    case SweepState::running:
        break;
    }
    std::string text = Filled(doneOf, {std::to_string(done), std::to_string(total)});
    if (done > 0)
        text += Filled(timeLeft, {MinutesAndSeconds(elapsedMs * (total - done) / done)});
    return text;
}

// Where a sweep runs on fewer threads than the processors, after the
// progress line: how many, and what kept the others, the memory there is or
// the threads the system would start.
enum class FewerThreads { memory, system };
inline std::string ThreadsText(int threads, int processors, FewerThreads why)
{
    return " (" + std::to_string(threads) + " из " + std::to_string(processors) + " потоков: " +
           (why == FewerThreads::memory ? "на остальные не хватает памяти" : "остальные система не запустила") + ")";
}

// A thread the window needs that the system would not start, with its words.
inline std::string NoThread(const char* forWhat, const std::string& reason)
{
    return std::string("Не удалось запустить поток ") + forWhat + ": " + reason + ".";
}
inline constexpr const char* forRuns = "для прогонов";
inline constexpr const char* forContinuation = "для прослеживания";

// Where the window's message says which field or range could not be read,
// before the core's own text: "Поле A1: ", "По горизонтали: ", "По
// горизонтали, от: ".
inline std::string FieldAt(Field field)
{
    for (int i = 0; i < 5; ++i)
        if (inputs[i] == field)
            return std::string("Поле ") + inputCaptions[i] + ": ";
    return "";
}
inline std::string RangeAt(std::size_t variation, const char* bound = nullptr)
{
    const std::string caption = variation == 0 ? across : up;
    const std::string axis = caption.substr(0, caption.rfind(':'));
    return axis + (bound ? std::string(", ") + bound : std::string()) + ": ";
}

// What keeps a sweep from running, as the explorer says it.
inline const char* ProblemText(SweepProblem problem)
{
    switch (problem) {
    case SweepProblem::variedTwice:
        return "По обеим осям изменяется одна и та же величина";
    case SweepProblem::tooManySteps:
        return "Слишком много шагов в прогоне: (пропустить + записать периодов) × шагов за период не больше "
               "2147483646";
    case SweepProblem::noPeriods:
        return "Нужны хотя бы один шаг за период и один записанный период";
    case SweepProblem::followsStart:
        return "С продолжением по горизонтали не может изменяться x0 или y0: каждый прогон начинается там, "
               "где кончился предыдущий";
    case SweepProblem::none:
        break;
    }
    return "";
}

}  // namespace explorer_texts
