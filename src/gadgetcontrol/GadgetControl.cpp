#include "gadgetcontrol/GadgetControl.h"

#include "gadgetcontrol/HostedButton.h"
#include "gadgetcontrol/Operations.h"

#include <QApplication>

#include <algorithm>
#include <stdexcept>

namespace norvel {
namespace {

/// A member of the button and the Qt property behind it.
struct TButtonMember {
    TDispatchSlot Slot;
    enum { ReadWrite, ReadOnly, Query, Action, Setter } Access;
    const char* Property;
};

constexpr TButtonMember kButtonMembers[] = {
    {{201, "Cancel"}, TButtonMember::ReadWrite, "Cancel"},
    {{-518, "Caption"}, TButtonMember::ReadWrite, "text"},
    {{202, "Default"}, TButtonMember::ReadWrite, "default"},
    {{203, "DragCursor"}, TButtonMember::ReadWrite, "DragCursor"},
    {{204, "DragMode"}, TButtonMember::ReadWrite, "DragMode"},
    {{-514, "Enabled"}, TButtonMember::ReadWrite, "enabled"},
    {{-512, "Font"}, TButtonMember::ReadWrite, "font"},
    {{205, "Visible"}, TButtonMember::ReadWrite, "visible"},
    {{206, "WordWrap"}, TButtonMember::ReadWrite, "WordWrap"},
    {{207, "DoubleBuffered"}, TButtonMember::ReadWrite, "DoubleBuffered"},
    {{208, "AlignDisabled"}, TButtonMember::ReadOnly, "AlignDisabled"},
    {{209, "VisibleDockClientCount"}, TButtonMember::ReadOnly, "VisibleDockClientCount"},
    {{210, "DrawTextBiDiModeFlagsReadingOnly"}, TButtonMember::Query, "ReadingFlags"},
    {{211, "InitiateAction"}, TButtonMember::Action, nullptr},
    {{212, "IsRightToLeft"}, TButtonMember::Query, "RightToLeft"},
    {{213, "UseRightToLeftReading"}, TButtonMember::Query, "RightToLeft"},
    {{214, "UseRightToLeftScrollBar"}, TButtonMember::Query, "RightToLeft"},
    {{215, "SetSubComponent"}, TButtonMember::Setter, "SubComponent"},
};

} // namespace

TGadgetControl::TGadgetControl(const TTypeLibrary& types, std::shared_ptr<TGadgetOperations> operations)
    : operations_(std::move(operations)) {
    AddButtonMembers();
    AddGadgetMembers(types.GadgetsVersion);
    slots_.insert(slots_.end(), types.GadgetSlots.begin(), types.GadgetSlots.end());
}

TGadgetControl::~TGadgetControl() {
    delete button_;
}

void TGadgetControl::AddButtonMembers() {
    for (const TButtonMember& member : kButtonMembers) {
        const char* name = member.Slot.Name;
        const auto get = [this, &member](const QVariant&) { return Button().property(member.Property); };
        const auto put = [this, &member](const QVariant& value) {
            Button().setProperty(member.Property, value);
            return QVariant();
        };
        const auto update = [this](const QVariant&) {
            Button().update();
            return QVariant();
        };
        slots_.push_back(member.Slot);
        switch (member.Access) {
        case TButtonMember::ReadWrite:
            handlers_.push_back({name, TInvokeKind::Put, 1, put});
            [[fallthrough]];
        case TButtonMember::ReadOnly:
            handlers_.push_back({name, TInvokeKind::Get, 0, get});
            break;
        case TButtonMember::Query:
            handlers_.push_back({name, TInvokeKind::Method, 0, get});
            break;
        case TButtonMember::Action:
            handlers_.push_back({name, TInvokeKind::Method, 0, update});
            break;
        case TButtonMember::Setter:
            handlers_.push_back({name, TInvokeKind::Method, 1, put});
            break;
        }
    }
}

void TGadgetControl::AddGadgetMembers(const char* gadgetsVersion) {
    TGadgetOperations* operations = operations_.get();
    const auto plain = [&](const char* name, auto method) {
        handlers_.push_back({name, TInvokeKind::Method, 0, [=](const QVariant&) { return (operations->*method)(); }});
    };
    const auto withText = [&](const char* name, auto method) {
        handlers_.push_back({name, TInvokeKind::Method, 1,
                             [=](const QVariant& text) { return (operations->*method)(text.toString()); }});
    };
    const auto property = [&]<class TValue>(const char* name, TValue& field) {
        handlers_.push_back({name, TInvokeKind::Get, 0, [&field](const QVariant&) { return field; }});
        handlers_.push_back({name, TInvokeKind::Put, 1, [&field](const QVariant& value) {
                                 field = value.value<TValue>();
                                 return QVariant();
                             }});
    };
    property("ParamStr", operations->ParamStr);
    property("incsearch_flg", operations->incsearch_flg);
    withText("NorvelParamKick", &TGadgetOperations::NorvelParamKick);
    withText("getini", &TGadgetOperations::getini);
    withText("kickfile", &TGadgetOperations::kickfile);
    withText("filechk", &TGadgetOperations::filechk);
    withText("getincsearch", &TGadgetOperations::getincsearch);
    plain("getappver", &TGadgetOperations::getappver);
    plain("getnorvelocxver", &TGadgetOperations::getnorvelocxver);
    plain("getdcode", &TGadgetOperations::getdcode);
    plain("getparamdate", &TGadgetOperations::getparamdate);
    plain("loadincsearch_list", &TGadgetOperations::loadincsearch_list);
    plain("unloadincsearch_list", &TGadgetOperations::unloadincsearch_list);
    handlers_.push_back(
        {"getgadgetsver", TInvokeKind::Method, 0, [=](const QVariant&) { return QString(gadgetsVersion); }});
}

QStringList TGadgetControl::MemberNames() const {
    QStringList names;
    for (const TDispatchSlot& slot : slots_)
        names.append(slot.Name);
    return names;
}

std::optional<int> TGadgetControl::GetIDsOfNames(const QString& name) const {
    const auto slot = std::ranges::find_if(
        slots_, [&](const TDispatchSlot& each) { return name.compare(each.Name, Qt::CaseInsensitive) == 0; });
    return slot == slots_.end() ? std::nullopt : std::optional(slot->DispatchId);
}

THResult TGadgetControl::Invoke(int dispatchId, TInvokeKind kind, const QVariantList& arguments, QVariant& result) {
    const auto slot = std::ranges::find(slots_, dispatchId, &TDispatchSlot::DispatchId);
    const auto handler = std::ranges::find_if(handlers_, [&](const THandler& each) {
        return slot != slots_.end() && each.Kind == kind && qstricmp(each.Name, slot->Name) == 0;
    });
    if (handler == handlers_.end())
        return THResult::MemberNotFound;
    if (arguments.size() != handler->ArgumentCount)
        return THResult::BadParamCount;
    try {
        result = handler->Call(arguments.value(0));
        return THResult::Ok;
    } catch (const std::exception&) {
        return THResult::Fail;
    }
}

QWidget* TGadgetControl::Control() {
    if (!button_ && qobject_cast<QApplication*>(QCoreApplication::instance()))
        button_ = new THostedButton(sink_);
    return button_;
}

QWidget& TGadgetControl::Button() {
    if (!Control())
        throw std::runtime_error("the host has no windows");
    return *button_;
}

} // namespace norvel
