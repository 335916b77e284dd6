#pragma once
// Lifetime tokens and checked references: a reference knows when its object was destroyed,
// and using a dead or empty reference throws instead of dangling.

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

struct LifeToken {
    bool alive = true;
};

class DeadReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MissingComponentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of everything a reference can point at.
class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<LifeToken>& life() const { return life_; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), life_(object ? object->life() : nullptr) {}
    Ref(T& object) : Ref(&object) {}
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.raw()), life_(other.token()) {}

    bool alive() const { return ptr_ && life_ && life_->alive; }
    explicit operator bool() const { return alive(); }

    T* get() const {
        if (!ptr_) throw DeadReferenceError("empty reference used");
        if (!life_->alive) throw DeadReferenceError("reference to a destroyed object used");
        return ptr_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // Null when dead; never throws.
    T* TryGet() const { return alive() ? ptr_ : nullptr; }
    T* raw() const { return ptr_; }
    const std::shared_ptr<LifeToken>& token() const { return life_; }

    bool operator==(const Ref& other) const { return ptr_ == other.ptr_; }
    bool operator==(const T* other) const { return ptr_ == other; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
