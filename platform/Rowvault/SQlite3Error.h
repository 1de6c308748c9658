#pragma once

#include <exception>
#include <string>

namespace Rowvault {

// The one exception type of the wrapper: every SQL failure of Open, Execute and Query is
// reported as this, with the engine's result code and text.
class CSQlite3Error : public std::exception {
public:
    CSQlite3Error(int code, std::string message) : m_code(code), m_message(std::move(message)) {}

    int GetErrorCode() const { return m_code; }
    std::string GetErrorMessage() const { return m_message; }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    int m_code;
    std::string m_message;
};

} // namespace Rowvault
