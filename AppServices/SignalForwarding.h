// Connects Qt signals to the program's slots and function objects so that an
// exception thrown by one of them ends only that call:
//     sigfwd::connect(button, &QAbstractButton::clicked, this, &Page::onClicked);
//     sigfwd::connect(timer, &QTimer::timeout, this, [this] { poll(); });
// Qt is not exception safe: an exception that leaves a slot of a direct
// connection unwinds through the emission, so the receivers after it never
// run and the emitter is torn out of its own code; one that leaves a queued
// slot reaches the event loop. Here the exception is caught around the one
// call, its text goes to the error log, and the emission goes on.
//
// The forms and the result are those of QObject::connect: the receiver (or
// the context object of a function object) stays Qt's context, so the
// connection ends with it and the call runs in its thread; the slot may take
// a leading part of the signal's arguments, references stay references, and
// a slot may be another signal. Such a connection is known to Qt by its
// QMetaObject::Connection only: it is ended through that handle (or with its
// sender or receiver), never by naming the signal and slot again, and
// Qt::UniqueConnection cannot find an earlier one.
#pragma once

#include <QObject>

#include <cstddef>
#include <exception>
#include <functional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace sigfwd {

// Writes the error-log line of an exception that a connected slot let escape.
void reportEscapedException(std::exception_ptr exception);

namespace impl {

template <typename... A>
struct TypeList
{};

// A private signal (one only its class may emit) carries the class's
// QPrivateSignal tag as its last parameter. The tag is no argument: Qt hands
// a slot nothing for it, and its name is private to the class, so it is
// known by its name as the compiler spells it.
template <typename T>
constexpr const char* spelledName()
{
    return __PRETTY_FUNCTION__;
}

template <typename T>
constexpr bool isPrivateSignalTag()
{
    if constexpr (!std::is_class_v<T> || !std::is_empty_v<T>) {
        return false;
    } else {
        constexpr std::string_view name = spelledName<T>();
        constexpr std::string_view tail = "::QPrivateSignal]";
        return name.size() > tail.size() && name.substr(name.size() - tail.size()) == tail;
    }
}

template <typename Visible, typename... Rest>
struct WithoutTag;
template <typename... V>
struct WithoutTag<TypeList<V...>>
{
    using type = TypeList<V...>;
};
template <typename... V, typename Last>
struct WithoutTag<TypeList<V...>, Last>
{
    using type = std::conditional_t<isPrivateSignalTag<Last>(), TypeList<V...>, TypeList<V..., Last>>;
};
template <typename... V, typename First, typename Second, typename... Rest>
struct WithoutTag<TypeList<V...>, First, Second, Rest...> : WithoutTag<TypeList<V..., First>, Second, Rest...>
{};

template <typename Signal>
struct SignalTraits;
template <typename Object_, typename R, typename... A>
struct SignalTraits<R (Object_::*)(A...)>
{
    using Object = Object_;
    using Arguments = typename WithoutTag<TypeList<>, A...>::type;
};
template <typename Object_, typename R, typename... A>
struct SignalTraits<R (Object_::*)(A...) const> : SignalTraits<R (Object_::*)(A...)>
{};

// The class of a member function, whatever its qualifiers.
template <typename Member>
struct MemberClass;
template <typename Object, typename Function>
struct MemberClass<Function Object::*>
{
    using type = Object;
};

// Whether the slot takes the first N arguments of the signal, each as the
// lvalue that the forwarding call holds.
template <typename Slot, typename Arguments, typename Indexes>
struct TakesLeading;
template <typename Slot, typename... A, std::size_t... I>
struct TakesLeading<Slot, TypeList<A...>, std::index_sequence<I...>>
    : std::is_invocable<Slot&, std::tuple_element_t<I, std::tuple<A&...>>...>
{};

inline constexpr std::size_t none = static_cast<std::size_t>(-1);

// The most leading arguments the slot takes, as Qt picks them.
template <typename Slot, typename Arguments, std::size_t N>
constexpr std::size_t leadingCount()
{
    if constexpr (TakesLeading<Slot, Arguments, std::make_index_sequence<N>>::value)
        return N;
    else if constexpr (N == 0)
        return none;
    else
        return leadingCount<Slot, Arguments, N - 1>();
}

// A member function (or signal) bound to its receiver.
template <typename Member, typename Receiver>
struct BoundMember
{
    template <typename... X>
    requires std::is_invocable_v<Member, Receiver*, X&&...>
    void operator()(X&&... x) const { std::invoke(member, receiver, std::forward<X>(x)...); }

    Member member;
    Receiver* receiver;
};

template <typename Slot, typename Arguments>
struct Guarded;
// The function object Qt calls: it takes exactly the signal's arguments and
// hands the slot the leading ones it takes, inside the guard.
template <typename Slot, typename... A>
struct Guarded<Slot, TypeList<A...>>
{
    static constexpr std::size_t count = leadingCount<Slot, TypeList<A...>, sizeof...(A)>();
    static_assert(count != none, "the slot takes no leading part of the signal's arguments");

    void operator()(A... arguments)
    {
        try {
            call(std::make_index_sequence<count>(), arguments...);
        } catch (...) {
            reportEscapedException(std::current_exception());
        }
    }

    template <std::size_t... I>
    void call(std::index_sequence<I...>, A&... arguments)
    {
        [[maybe_unused]] auto values = std::forward_as_tuple(arguments...);
        std::invoke(slot, std::get<I>(values)...);
    }

    Slot slot;
};

} // namespace impl

// A member function (or a signal) of the receiver.
template <typename Signal, typename Slot>
requires std::is_member_function_pointer_v<Slot> QMetaObject::Connection
connect(const typename impl::SignalTraits<Signal>::Object* sender, Signal signal,
        const typename impl::MemberClass<Slot>::type* receiver, Slot slot, Qt::ConnectionType type = Qt::AutoConnection)
{
    using Receiver = typename impl::MemberClass<Slot>::type;
    using Arguments = typename impl::SignalTraits<Signal>::Arguments;
    using Bound = impl::BoundMember<Slot, Receiver>;
    return QObject::connect(sender, signal, receiver,
                            impl::Guarded<Bound, Arguments>{Bound{slot, const_cast<Receiver*>(receiver)}}, type);
}

// A function object that runs in the context object's thread and ends with it.
template <typename Signal, typename Slot>
requires(!std::is_member_function_pointer_v<Slot>) QMetaObject::Connection
    connect(const typename impl::SignalTraits<Signal>::Object* sender, Signal signal, const QObject* context, Slot slot,
            Qt::ConnectionType type = Qt::AutoConnection)
{
    using Arguments = typename impl::SignalTraits<Signal>::Arguments;
    return QObject::connect(sender, signal, context, impl::Guarded<std::decay_t<Slot>, Arguments>{std::move(slot)},
                            type);
}

// A function object with the sender as its context, as Qt's three-argument form.
template <typename Signal, typename Slot>
requires(!std::is_member_function_pointer_v<Slot>) QMetaObject::Connection
    connect(const typename impl::SignalTraits<Signal>::Object* sender, Signal signal, Slot slot)
{
    return sigfwd::connect(sender, signal, sender, std::move(slot), Qt::DirectConnection);
}

} // namespace sigfwd
