#pragma once
// The failures of the program: one type per kind, each carrying the text the
// user sees. The core throws them; only the application's guard (and the batch
// tool, which plays the same role) catches them.

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}
    // The whole text, NUL characters included (a field's text may hold them;
    // what() would stop at the first).
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class EZeroDivide : public Exception {
public:
    EZeroDivide() : Exception("Floating point division by zero") {}
};

class EOverflow : public Exception {
public:
    EOverflow() : Exception("Floating point overflow") {}
};

class EInvalidOp : public Exception {
public:
    EInvalidOp() : Exception("Invalid floating point operation") {}
};

// What a thrown object of the language's own (an allocation failure) becomes:
// EEFFACE is the code by which the operating system knows such objects.
class EExternalException : public Exception {
public:
    EExternalException() : Exception("External exception EEFFACE") {}
};

class EOutOfMemory : public Exception {
public:
    EOutOfMemory() : Exception("Out of memory") {}
};

// The text of the failure box: a period is appended when the last character's
// code lies above that of the period itself.
std::string FailureBoxText(const std::string& message);

// The one rule for memory that runs out. The series of a run that cannot be
// reserved, and an allocation failure that reaches the guard untold, are the
// language's own allocation failure, which the failure box tells as
// "External exception EEFFACE"; memory that a listing, a pasted or copied
// text, a picture or a file could not get is "Out of memory".
enum class MemoryShortage { series, untold, elsewhere };
Exception MemoryFailure(MemoryShortage shortage);
[[noreturn]] void ThrowMemoryFailure(MemoryShortage shortage);

// Turns whatever is being handled in the current catch block into the
// Exception the user is shown: Exceptions as they are, an allocation failure
// as the memory rule has it, a thread the system could not start for want of
// resources as memory that ran out elsewhere (another system error in the
// system's words), anything else as an Exception with an empty text.
Exception CurrentFailure();
