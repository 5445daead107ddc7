#pragma once

#include "gadgetcontrol/Dispatch.h"
#include "gadgetcontrol/TypeLibrary.h"

#include <QPointer>

#include <vector>

namespace norvel {

class TGadgetOperations;

/// One control of either build: it routes a dispatch id to the hosted button or to the shared operations.
class TGadgetControl final : public IDispatch {
public:
    TGadgetControl(const TTypeLibrary& types, std::shared_ptr<TGadgetOperations> operations);
    ~TGadgetControl() override;

    QStringList MemberNames() const override;
    std::optional<int> GetIDsOfNames(const QString& name) const override;
    THResult Invoke(int dispatchId, TInvokeKind kind, const QVariantList& arguments, QVariant& result) override;
    void EventSinkChanged(IButtonXEvents* sink) override { sink_ = sink; }
    QWidget* Control() override;

private:
    /// What a member does for one kind of call, given its one argument if it has one.
    struct THandler {
        const char* Name;
        TInvokeKind Kind;
        int ArgumentCount;
        std::function<QVariant(const QVariant&)> Call;
    };

    void AddButtonMembers();
    void AddGadgetMembers(const char* gadgetsVersion);
    QWidget& Button();

    std::shared_ptr<TGadgetOperations> operations_;
    std::vector<TDispatchSlot> slots_;
    std::vector<THandler> handlers_;
    IButtonXEvents* sink_ = nullptr;
    QPointer<QWidget> button_;
};

} // namespace norvel
