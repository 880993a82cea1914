#pragma once
// Outcome of an operation that can fail with a message for the user (Persian) and, separately,
// a technical detail for the log. Logic returns these; screens show them.
#include <QString>
#include <optional>
#include <utility>

namespace tavo {

class Status {
public:
    static Status success() { return Status(); }
    static Status failure(QString message, QString detail = {})
    {
        Status s;
        s.m_ok = false;
        s.m_message = std::move(message);
        s.m_detail = std::move(detail);
        return s;
    }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    // The text for the user.
    const QString &message() const { return m_message; }
    // What went wrong underneath (a driver's error text), never shown as the message itself.
    const QString &detail() const { return m_detail; }

private:
    bool m_ok = true;
    QString m_message;
    QString m_detail;
};

template <typename T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Status failure) : m_status(std::move(failure)) { Q_ASSERT(!m_status.ok()); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const & { return *m_value; }
    T &value() & { return *m_value; }
    // On a temporary the value is moved out, so `for (x : f().value())` never dangles.
    T value() && { return std::move(*m_value); }
    const T &operator*() const { return *m_value; }
    const T *operator->() const { return &*m_value; }
    const Status &status() const { return m_status; }
    const QString &message() const { return m_status.message(); }

private:
    std::optional<T> m_value;
    Status m_status;
};

} // namespace tavo
