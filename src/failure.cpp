/*
 * Maps whatever was thrown to an Exception with the text to show, and finishes that text for the
 * failure box.
 */
#include "failure.h"

#include <exception>
#include <new>
#include <system_error>

std::string FailureBoxText(const std::string& message)
{
    // "Done" gains a period; "Done!" does not, since '!' is 33 and '.' is 46. The cast makes bytes
    // above 127 count as high, not negative.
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
    if (shortage == MemoryShortage::elsewhere)
        throw EOutOfMemory();
    throw EExternalException();
}

Exception CurrentFailure()
{
    try {
        // Rethrows the exception being handled to sort it by type; called outside a catch block,
        // this would terminate the program.
        throw;
    } catch (const Exception& failure) {
        return failure;
    } catch (const std::bad_alloc&) {
        return MemoryFailure(MemoryShortage::untold);
    } catch (const std::system_error& error) {
        // A thread the system would not start: mostly no room for its stack.
        if (error.code() == std::errc::resource_unavailable_try_again)
            return MemoryFailure(MemoryShortage::elsewhere);
        return Exception(error.code().message());
    } catch (...) {
        return Exception("");
    }
}
