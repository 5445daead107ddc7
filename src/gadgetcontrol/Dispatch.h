#pragma once

#include <QVariantList>

#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

// What a gadget host sees of the control. The host loads the ".ocx" file and calls the four exports.

namespace norvel {

/// The outcome of a call.
enum class THResult : uint32_t {
    Ok = 0,
    False = 1,
    Fail = 0x80004005,
    MemberNotFound = 0x80020003,
    BadParamCount = 0x8002000E,
    ClassNotAvailable = 0x80040111,
};

enum class TInvokeKind { Method, Get, Put };

/// Receives the control's events, whose dispatch ids are 201 and 202.
class IButtonXEvents {
public:
    virtual void OnClick() = 0;

    /// The button goes on with the character that is left in the low byte of `key`.
    virtual void OnKeyPress(int16_t& key) = 0;

protected:
    ~IButtonXEvents() = default;
};

/// One control: members by name or by dispatch id. No call throws.
class IDispatch {
public:
    virtual ~IDispatch() = default;

    /// In slot order.
    virtual QStringList MemberNames() const = 0;

    /// Letter case does not count.
    virtual std::optional<int> GetIDsOfNames(const QString& name) const = 0;
    virtual THResult Invoke(int dispatchId, TInvokeKind kind, const QVariantList& arguments, QVariant& result) = 0;

    /// Null disconnects the sink.
    virtual void EventSinkChanged(IButtonXEvents* sink) = 0;

    /// The hosted button, for the host to place; null in a process without a QApplication.
    virtual QWidget* Control() = 0;
};

class IClassFactory {
public:
    virtual std::unique_ptr<IDispatch> CreateInstance() = 0;

protected:
    ~IClassFactory() = default;
};

} // namespace norvel

#pragma GCC visibility push(default)
extern "C" {

/// `classId` is the class identifier in braces. The factory belongs to the library.
norvel::THResult DllGetClassObject(const char* classId, norvel::IClassFactory** factory);

/// Ok when no control is alive, else False.
norvel::THResult DllCanUnloadNow();
norvel::THResult DllRegisterServer();
norvel::THResult DllUnregisterServer();
}
#pragma GCC visibility pop
