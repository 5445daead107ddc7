#pragma once

#include <QString>

#include <span>

namespace norvel {

class TRegistry;

/// A member's place in a dispatch interface.
struct TDispatchSlot {
    int DispatchId;
    const char* Name;
};

/// A named and identified entry of a type library.
struct TTypeInfo {
    const char* Name;
    const char* Identifier;
    const char* HelpString;
};

/// All that differs between the two builds of the control.
struct TTypeLibrary {
    TTypeInfo Library;
    TTypeInfo Interface;
    TTypeInfo Events;
    TTypeInfo Class;
    const char* GadgetsVersion;

    /// The members that follow those of the button.
    std::span<const TDispatchSlot> GadgetSlots;

    QString ProgrammaticId() const { return QString(Library.Name) + '.' + Class.Name; }

    bool Register(const TRegistry& registry, const QString& libraryPath) const;
    bool Unregister(const TRegistry& registry) const;
};

/// Defined by each build.
extern const TTypeLibrary kTypeLibrary;

} // namespace norvel
