#include "gadgetcontrol/TypeLibrary.h"

namespace norvel {
namespace {

constexpr TDispatchSlot kSlots[] = {{216, "ParamStr"},
                                    {217, "NorvelParamKick"},
                                    {218, "getappver"},
                                    {223, "getini"},
                                    {225, "getnorvelocxver"},
                                    {226, "kickfile"},
                                    {227, "getdcode"},
                                    {228, "getparamdate"},
                                    {229, "filechk"},
                                    {231, "getincsearch"},
                                    {232, "incsearch_flg"},
                                    {233, "loadincsearch_list"},
                                    {234, "unloadincsearch_list"},
                                    {235, "getgadgetsver"}};

} // namespace

const TTypeLibrary kTypeLibrary{
    .Library = {"ButtonXControl1", "{5172D6E9-BCE6-44AE-A7A8-F70BAA6E7B42}", "ButtonXControl1 ライブラリ"},
    .Interface = {"IButtonX", "{4B1502A3-5459-4D45-A283-200C6C47FB50}",
                  "ButtonX コントロール のディスパッチ インターフェース"},
    .Events = {"IButtonXEvents", "{0172DD06-95B2-4286-911D-DB34B0D437F9}",
               "ButtonX コントロール のイベント インターフェース"},
    .Class = {"norvel90C971B8", "{13DFD005-7E77-4F5E-8668-174D5E678DE2}", "norvel90C971B8 コントロール"},
    .GadgetsVersion = "2008.6.23.0",
    .GadgetSlots = kSlots,
};

} // namespace norvel
