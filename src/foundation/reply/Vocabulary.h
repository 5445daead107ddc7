#pragma once

#include <QString>

#include <any>
#include <functional>
#include <vector>

// The elements of the route XML as data: which object each one makes, and where it goes.

namespace norvel {

/// The attributes of one tag, read on demand from the tag's text.
class TAttributes {
public:
    explicit TAttributes(QStringView tag) : tag_(tag) {}

    /// The value, its references decoded; empty when the attribute is absent or its value holds a blank.
    QString operator[](QStringView name) const;

private:
    QStringView tag_;
};

/// Moves a finished object into its parent; false when the parent is of another class.
using TAttachRule = std::function<bool(std::any& parent, std::any& child)>;

/// An element that holds other elements.
struct TObjectElement {
    std::function<std::any(const TAttributes& attributes, const std::any& parent)> Make;
    std::vector<TAttachRule> Parents;
};

/// Stores a text in the enclosing object; false when that is of another class.
using TTextRule = std::function<bool(std::any& object, const TAttributes& attributes, QStringView text)>;

/// Null for a name that the vocabulary lacks.
const TObjectElement* FindObjectElement(QStringView name);
const std::vector<TTextRule>* FindTextElement(QStringView name);

} // namespace norvel
