#pragma once
// The result of an operation of the platform layers: no function that returns one throws (apart
// from std::bad_alloc); a failure names what failed and carries an errno value.

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

namespace platform::net {

class Status {
 public:
  Status() = default;
  static Status Ok() { return {}; }
  // errorNumber is an errno value (positive); 0 is turned into EIO so a failure never reads as
  // success.
  static Status Failure(int errorNumber, std::string message) {
    Status s;
    s.error_ = errorNumber > 0 ? errorNumber : EIO;
    s.message_ = std::move(message);
    return s;
  }

  bool IsOk() const { return error_ == 0; }
  explicit operator bool() const { return IsOk(); }
  int ErrorNumber() const { return error_; }
  const std::string& Message() const { return message_; }

 private:
  int error_ = 0;
  std::string message_;
};

template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(net::Status failure)
      : status_(failure.IsOk() ? net::Status::Failure(EIO, "no value") : std::move(failure)) {}

  bool IsOk() const { return value_.has_value(); }
  explicit operator bool() const { return IsOk(); }
  const net::Status& Status() const { return status_; }
  // Only valid when IsOk().
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T ValueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }

 private:
  std::optional<T> value_;
  net::Status status_;
};

}  // namespace platform::net
