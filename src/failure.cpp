#include "failure.h"

#include <exception>
#include <new>

std::string FailureBoxText(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

Exception CurrentFailure()
{
    try {
        throw;
    } catch (const Exception& failure) {
        return failure;
    } catch (const std::bad_alloc&) {
        return EExternalException();
    } catch (...) {
        return Exception("");
    }
}
