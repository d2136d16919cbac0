/*
 * Words the failure box's text and turns memory shortages and caught objects into the program's
 * own exceptions.
 */
#include "failure.h"

#include <exception>
#include <new>

std::string FailureBoxText(const std::string& message)
{
    // The cast keeps bytes above 127 positive where char is signed, so a final UTF-8 letter gets
    // its period; '!' lies below '.' and gets none.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

Exception MemoryFailure(MemoryShortage shortage)
{
    if (shortage == MemoryShortage::elsewhere)
        return EOutOfMemory();
    return EExternalException();
}

void ThrowMemoryFailure(MemoryShortage shortage)
{
    // Thrown as the derived type, which a handler can tell apart; MemoryFailure's return by value
    // keeps only the base and its text.
    if (shortage == MemoryShortage::elsewhere)
        throw EOutOfMemory();
    throw EExternalException();
}

Exception CurrentFailure()
{
    try {
        // Rethrows the object being handled to sort it by type; with none being handled, this
        // would terminate the program.
        throw;
    } catch (const Exception& failure) {
        return failure;
    } catch (const std::bad_alloc&) {
        return MemoryFailure(MemoryShortage::untold);
    } catch (...) {
        return Exception("");
    }
}
