#pragma once
// What only the page says: of its link's parameters beside kelvora-sweep's
// options, and of its workers. %1, %2 are filled in by the page.

namespace page_texts {

// A link's option whose %-escapes are no UTF-8 text.
inline constexpr const char* notUrlEncoded = "the link's option '%1' is not URL-encoded UTF-8 text";
// A link's workers=N that is no whole number of at least one.
inline constexpr const char* workersNotCount = "the link's workers=%1 needs a whole number from 1 up";
// A link's parameter that is neither sweep= nor workers=.
inline constexpr const char* unknownParameter = "the link's '%1' is not workers=N, the one parameter after sweep=";
// More workers asked for than the browser reports processors.
inline constexpr const char* workersCapped = "Исполнителей %1, а не %2: столько процессоров сообщает браузер.";

}  // namespace page_texts
