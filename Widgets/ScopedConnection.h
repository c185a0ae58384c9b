// The owner object that ends a connection when it goes away, a Qt one or a
// boost::signals2 one:
// m_connection = makeScopedQtConnection(QObject::connect(button, &QAbstractButton::clicked, [this] { onClicked(); }));
//
// Also the forwarding of Qt signals named by string to function objects
// (sigfwd::connect), which no connect of the program uses any more;
// scripts/check-qt-connects keeps it that way. Its function object's
// parameters must be a leading part of the signal's parameters; function
// objects whose parameters cannot be deduced take the call signature
// explicitly (sigfwd::functor_traits_from_call_sig<void(QModelIndex)>()).
#pragma once

#include <QObject>

#include <boost/bind/bind.hpp>
#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

// boost/signals2 is heavy; callers that make signals2 connections have it.
namespace boost::signals2 {
class connection;
}

namespace sigfwd {

// The call signature that a forwarder presents to Qt.
template <typename Signature>
struct functor_traits_from_call_sig;

template <typename R, typename... Args>
struct functor_traits_from_call_sig<R(Args...)>
{
    using result_type = R;
    using parameters = std::tuple<Args...>;
    static constexpr std::size_t arity = sizeof...(Args);
};

// Registered name of a type, else its readable (demangled) run-time name.
std::string typeName(const std::type_info& type);
void registerTypeName(const std::type_info& type, const std::string& name);

// The record of one sigfwd::connect.
struct connection
{
    QObject* forwarder = nullptr; // null after a failed connect
    int code = -2;                // 0 connected, -1 incompatible arguments, -2 no such signal

    explicit operator bool() const { return code == 0; }
};

namespace impl {

// A QObject child of the emitter whose one dynamic slot, the first method
// index past its own, hands each emission to forward().
class signal_forwarder : public QObject
{
public:
    explicit signal_forwarder(QObject* parent);
    ~signal_forwarder() override;

    int qt_metacall(QMetaObject::Call call, int id, void** args) override;

    // args holds one pointer per argument of the emission.
    virtual void forward(void** args) = 0;

private:
    Q_DISABLE_COPY_MOVE(signal_forwarder)
};

// Called when a forwarded function object throws: the emission ends there.
void reportForwardingFailure(const char* what);

template <typename Functor, typename Traits>
class signal_forwarder_impl;

template <typename Functor, typename R, typename... Args>
class signal_forwarder_impl<Functor, functor_traits_from_call_sig<R(Args...)>> : public signal_forwarder
{
public:
    signal_forwarder_impl(QObject* parent, const Functor& f) : signal_forwarder(parent), functor(f) {}

    void forward(void** args) override { call(args, std::index_sequence_for<Args...>()); }

private:
    template <std::size_t... I>
    void call(void** args, std::index_sequence<I...>)
    {
        // The function object may end its own connection (and so this
        // forwarder) while it runs: it runs from a copy.
        Functor f = functor;
        (void)args;
        f(static_cast<Args>(*static_cast<std::remove_reference_t<Args>*>(args[I]))...);
    }

    Functor functor;
};

template <typename... T>
struct type_list
{};

template <typename T>
inline constexpr bool always_false = false;

template <typename MemberCall>
struct member_call_traits;

#define SIGFWD_MEMBER_CALL_TRAITS(QUALIFIERS)                                                                          \
    template <typename R, typename C, typename... A>                                                                   \
    struct member_call_traits<R (C::*)(A...) QUALIFIERS>                                                               \
    {                                                                                                                  \
        using type = functor_traits_from_call_sig<void(A...)>;                                                         \
    };
SIGFWD_MEMBER_CALL_TRAITS()
SIGFWD_MEMBER_CALL_TRAITS(const)
SIGFWD_MEMBER_CALL_TRAITS(noexcept)
SIGFWD_MEMBER_CALL_TRAITS(const noexcept)
SIGFWD_MEMBER_CALL_TRAITS(&)
SIGFWD_MEMBER_CALL_TRAITS(const&)
#undef SIGFWD_MEMBER_CALL_TRAITS

// Parameters of the callable that a boost::bind expression wraps; for member
// functions the object comes first.
template <typename F, typename = void>
struct bound_target_parameters
{
    static_assert(always_false<F>, "sigfwd::connect cannot see the parameters of the bound function");
};

template <typename R, typename... A>
struct bound_target_parameters<R (*)(A...), void>
{
    using type = type_list<A...>;
};

template <typename R, typename... A>
struct bound_target_parameters<R (*)(A...) noexcept, void>
{
    using type = type_list<A...>;
};

template <typename Sig>
struct call_sig_parameters;

template <typename R, typename... A>
struct call_sig_parameters<functor_traits_from_call_sig<R(A...)>>
{
    using type = type_list<A...>;
};

template <typename F>
struct bound_target_parameters<F, std::void_t<decltype(&F::operator())>>
{
    using type = typename call_sig_parameters<typename member_call_traits<decltype(&F::operator())>::type>::type;
};

#define SIGFWD_BOUND_MEMBER(N, ...)                                                                                    \
    template <typename R, typename T __VA_OPT__(, ) __VA_ARGS__>                                                       \
    struct bound_target_parameters<boost::_mfi::mf##N<R, T __VA_OPT__(, SIGFWD_ARGS_##N)>, void>                       \
    {                                                                                                                  \
        using type = type_list<T * __VA_OPT__(, SIGFWD_ARGS_##N)>;                                                     \
    };                                                                                                                 \
    template <typename R, typename T __VA_OPT__(, ) __VA_ARGS__>                                                       \
    struct bound_target_parameters<boost::_mfi::cmf##N<R, T __VA_OPT__(, SIGFWD_ARGS_##N)>, void>                      \
    {                                                                                                                  \
        using type = type_list<const T * __VA_OPT__(, SIGFWD_ARGS_##N)>;                                               \
    };
#define SIGFWD_ARGS_1 A1
#define SIGFWD_ARGS_2 A1, A2
#define SIGFWD_ARGS_3 A1, A2, A3
#define SIGFWD_ARGS_4 A1, A2, A3, A4
#define SIGFWD_ARGS_5 A1, A2, A3, A4, A5
SIGFWD_BOUND_MEMBER(0)
SIGFWD_BOUND_MEMBER(1, typename A1)
SIGFWD_BOUND_MEMBER(2, typename A1, typename A2)
SIGFWD_BOUND_MEMBER(3, typename A1, typename A2, typename A3)
SIGFWD_BOUND_MEMBER(4, typename A1, typename A2, typename A3, typename A4)
SIGFWD_BOUND_MEMBER(5, typename A1, typename A2, typename A3, typename A4, typename A5)
#undef SIGFWD_BOUND_MEMBER
#undef SIGFWD_ARGS_1
#undef SIGFWD_ARGS_2
#undef SIGFWD_ARGS_3
#undef SIGFWD_ARGS_4
#undef SIGFWD_ARGS_5

template <typename List>
struct bound_list_types;

template <>
struct bound_list_types<boost::_bi::list0>
{
    using type = type_list<>;
};

template <template <typename...> class List, typename... B>
struct bound_list_types<List<B...>>
{
    using type = type_list<B...>;
};

template <typename B>
struct placeholder_index : std::integral_constant<int, 0>
{};

template <int I>
struct placeholder_index<boost::arg<I>> : std::integral_constant<int, I>
{};

template <typename Parameters, typename Bound>
struct bind_call_sig;

// The call signature of a bind expression: one parameter per placeholder,
// typed as the target's parameter in the placeholder's position.
template <typename... P, typename... B>
struct bind_call_sig<type_list<P...>, type_list<B...>>
{
    static_assert(sizeof...(P) == sizeof...(B), "a bound argument for every parameter of the bound function");

    static constexpr int positions[] = {placeholder_index<B>::value..., 0};

    static constexpr int arity()
    {
        int n = 0;
        for (int p : positions)
            n = p > n ? p : n;
        return n;
    }

    static constexpr std::size_t positionOf(int placeholder)
    {
        for (std::size_t i = 0; i + 1 < std::size(positions); ++i)
            if (positions[i] == placeholder)
                return i;
        return sizeof...(P);
    }

    template <std::size_t K>
    static constexpr std::size_t checkedPositionOf()
    {
        constexpr std::size_t at = positionOf(static_cast<int>(K) + 1);
        static_assert(at < sizeof...(P), "every placeholder up to the highest one must be bound");
        return at;
    }

    template <std::size_t... K>
    static auto make(std::index_sequence<K...>)
        -> functor_traits_from_call_sig<void(std::tuple_element_t<checkedPositionOf<K>(), std::tuple<P...>>...)>;

    using type = decltype(make(std::make_index_sequence<arity()>()));
};

} // namespace impl

// The call signature deduced from a function object: function pointers,
// lambdas and other classes with one call operator (std::function,
// boost::function), and boost::bind expressions.
template <typename F, typename = void>
struct functor_traits
{
    static_assert(impl::always_false<F>, "sigfwd::connect cannot deduce the parameters of this function object; "
                                         "pass sigfwd::functor_traits_from_call_sig<void(...)>() after it");
};

template <typename R, typename... A>
struct functor_traits<R (*)(A...), void>
{
    using type = functor_traits_from_call_sig<void(A...)>;
};

template <typename R, typename... A>
struct functor_traits<R (*)(A...) noexcept, void>
{
    using type = functor_traits_from_call_sig<void(A...)>;
};

template <typename F>
struct functor_traits<F, std::void_t<decltype(&F::operator())>>
{
    using type = typename impl::member_call_traits<decltype(&F::operator())>::type;
};

template <typename R, typename F, typename L>
struct functor_traits<boost::_bi::bind_t<R, F, L>, void>
{
    using type = typename impl::bind_call_sig<typename impl::bound_target_parameters<F>::type,
                                              typename impl::bound_list_types<L>::type>::type;
};

// The shared core of every connect: joins the emitter's signal (as made by
// SIGNAL(), signal code first) to the forwarder's dynamic slot.
connection connectForwarder(impl::signal_forwarder* forwarder, QObject* emitter, const char* signal,
                            const char* slotSignature, Qt::ConnectionType type, bool checkArguments);

namespace impl {

template <typename... Args>
std::string slotSignature(functor_traits_from_call_sig<void(Args...)>*)
{
    // typeid drops references; Qt spells a non-const reference with "&" and
    // normalises "const T&" to "T".
    const std::type_info* types[] = {&typeid(Args)..., nullptr};
    const bool byReference[] = {
        (std::is_lvalue_reference_v<Args> && !std::is_const_v<std::remove_reference_t<Args>>)..., false};
    std::string text = "f(";
    for (std::size_t i = 0; i < sizeof...(Args); ++i) {
        if (i > 0)
            text += ", ";
        text += typeName(*types[i]);
        if (byReference[i])
            text += "&";
    }
    text += ")";
    return text;
}

} // namespace impl

template <typename Functor, typename R, typename... Args>
connection connect(QObject* emitter, const char* signal, Functor f, functor_traits_from_call_sig<R(Args...)>,
                   Qt::ConnectionType type = Qt::AutoConnection, bool checkArguments = true)
{
    using Traits = functor_traits_from_call_sig<void(Args...)>;
    if (!emitter || !signal)
        return connection{nullptr, -2};
    const std::string slot = impl::slotSignature(static_cast<Traits*>(nullptr));
    auto* forwarder = new impl::signal_forwarder_impl<Functor, Traits>(emitter, f);
    connection result = connectForwarder(forwarder, emitter, signal, slot.c_str(), type, checkArguments);
    if (result.code != 0) {
        delete forwarder;
        result.forwarder = nullptr;
    }
    return result;
}

template <typename Functor>
connection connect(QObject* emitter, const char* signal, Functor f, Qt::ConnectionType type = Qt::AutoConnection,
                   bool checkArguments = true)
{
    return connect(emitter, signal, std::move(f), typename functor_traits<Functor>::type(), type, checkArguments);
}

} // namespace sigfwd

// Owns one connection, a forwarded or a member-pointer Qt signal or a
// boost::signals2 slot, and ends it on destruction. Destroy it in the thread
// of its forwarder.
class ScopedConnection
{
public:
    explicit ScopedConnection(const sigfwd::connection& connection);
    explicit ScopedConnection(const boost::signals2::connection& connection);
    // Code 0 when connected, -2 when Qt refused the connection.
    explicit ScopedConnection(const QMetaObject::Connection& connection);
    ~ScopedConnection();

    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    int code() const { return code_; }
    // Null once the connection has ended or when there never was one.
    QObject* forwarder() const { return forwarderGone_ ? nullptr : forwarder_; }

private:
    QObject* forwarder_ = nullptr;
    int code_ = -2;
    bool forwarderGone_ = false;
    std::unique_ptr<boost::signals2::connection> connection_; // null when made from a Qt connection
    QMetaObject::Connection qtConnection_;
};

boost::shared_ptr<ScopedConnection> makeScopedQtConnection(const sigfwd::connection& connection);
boost::shared_ptr<ScopedConnection> makeScopedQtConnection(const QMetaObject::Connection& connection);
boost::shared_ptr<ScopedConnection> makeScopedConnection(const boost::signals2::connection& connection);
