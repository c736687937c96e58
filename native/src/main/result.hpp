// What a step that can fail gives back: its value, or one error. The error
// is the text the caller passes on (to the page, to standard error) unless
// the step's callers need more of it, such as where a run stopped; then the
// error is a small struct of its own. Failures travel as values, so no step
// of the host throws to say that it failed.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace zelvo {

// The error half, so that a Result of text can hold either half unmistakably.
template <typename E>
struct Failed {
  E error;
};

template <typename E>
Failed<std::decay_t<E>> fail(E&& error) {
  return {std::forward<E>(error)};
}
inline Failed<std::string> fail(const char* text) { return {std::string(text)}; }

template <typename T, typename E = std::string>
class [[nodiscard]] Result {
 public:
  template <typename U = T>
  requires std::is_constructible_v<T, U&&> &&(!std::is_same_v<std::decay_t<U>, Result>)Result(U&& value)
      : state_(std::in_place_index<0>, std::forward<U>(value)) {}
  template <typename F>
  requires std::is_constructible_v<E, F&&> Result(Failed<F> failed)
      : state_(std::in_place_index<1>, std::move(failed.error)) {}

  bool ok() const { return state_.index() == 0; }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }

  E& error() & { return std::get<1>(state_); }
  const E& error() const& { return std::get<1>(state_); }
  E&& error() && { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, E> state_;
};

// A step that gives nothing back but can fail.
template <typename E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  template <typename F>
  requires std::is_constructible_v<E, F&&> Result(Failed<F> failed) : error_(std::move(failed.error)) {}

  bool ok() const { return !error_; }

  // Asking a success for its error is a fault of the caller: it throws, as
  // value() and error() of the Result above do for the half that is absent.
  E& error() & { return error_.value(); }
  const E& error() const& { return error_.value(); }
  E&& error() && { return std::move(error_).value(); }

 private:
  std::optional<E> error_;
};

}  // namespace zelvo
