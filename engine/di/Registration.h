#pragma once
// A handle on one binding statement, kept by objects that bind themselves and take the binding back later
// (injectable views), so their headers need not parse Container.h: Binder::Handle() makes one.
#include <memory>

namespace engine::di {

namespace detail {
struct Statement;
}  // namespace detail

/// Empty, or one statement of a container. Copies refer to the same statement.
class Registration {
public:
    Registration() = default;
    explicit Registration(std::shared_ptr<detail::Statement> statement) : statement(std::move(statement)) {}

    /// Takes the statement back (Binder::Withdraw) and empties the handle; nothing when empty.
    void Withdraw();
    explicit operator bool() const { return statement != nullptr; }

private:
    std::shared_ptr<detail::Statement> statement;
};

}  // namespace engine::di
