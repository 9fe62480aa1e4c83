#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// An engine error: a code the caller can test, a message for the user and, for
// parsers, where in the input it happened (byte offset or line, -1 when unknown).
struct Error
{
    enum Code
    {
        Failed = 1,      // generic failure
        NotFound,        // a file, record or name is missing
        BadFormat,       // input that is not what it claims to be
        Truncated,       // input that ends too early
        OutOfRange,      // a count, length or value beyond what is allowed
        Io,              // a read or write of the system failed
        Cancelled,       // the user or the caller stopped the operation
    };

    Code code = Failed;
    QString message;
    qint64 position = -1;
};

// Value-or-error result of an engine operation. Errors travel as values across
// the engine; only the user interface turns them into messages.
template <class T>
class [[nodiscard]] Result
{
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<T>(m_state); }
    const T& value() const& { return std::get<T>(m_state); }
    T&& value() && { return std::get<T>(std::move(m_state)); }
    T valueOr(T fallback) const { return ok() ? std::get<T>(m_state) : std::move(fallback); }

    const Error& error() const { return std::get<Error>(m_state); }

private:
    std::variant<T, Error> m_state;
};

// Result of an operation that yields nothing but success or an error.
template <>
class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *m_error; }

private:
    std::optional<Error> m_error;
};

inline Error makeError(Error::Code code, QString message, qint64 position = -1)
{
    return Error{code, std::move(message), position};
}
