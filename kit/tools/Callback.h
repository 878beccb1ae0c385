#pragma once
// kit::Callback<R(Args...)>: an (object, member function) pair, or any callable. Calling an empty
// callback does nothing and returns R{}.

#include <functional>
#include <type_traits>
#include <utility>

namespace kit {

template <class Sig>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}
    template <class C>
    Callback(C* object, R (C::*fn)(Args...))
        : object_(object)
    {
        if (object && fn)
            fn_ = [object, fn](Args... a) -> R { return (object->*fn)(std::forward<Args>(a)...); };
    }
    template <class C>
    Callback(const C* object, R (C::*fn)(Args...) const)
        : object_(const_cast<C*>(object))
    {
        if (object && fn)
            fn_ = [object, fn](Args... a) -> R { return (object->*fn)(std::forward<Args>(a)...); };
    }
    // Any callable (tests, free functions).
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F&, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, Callback>>>
    Callback(F f) : fn_(std::move(f)) {}

    bool empty() const { return !fn_; }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    void clear() { fn_ = nullptr; object_ = nullptr; }
    // The object of an (object, member function) pair; null otherwise.
    void* object() const { return object_; }

    R operator()(Args... args) const
    {
        if (!fn_) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return fn_(std::forward<Args>(args)...);
    }

private:
    std::function<R(Args...)> fn_;
    void* object_ = nullptr;
};

} // namespace kit
