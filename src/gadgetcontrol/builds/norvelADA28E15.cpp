#include "gadgetcontrol/TypeLibrary.h"

namespace norvel {
namespace {

constexpr TDispatchSlot kSlots[] = {{218, "getappver"},          {216, "paramstr"},
                                    {217, "NorvelParamKick"},    {223, "getini"},
                                    {225, "getgadgetsver"},      {226, "kickfile"},
                                    {227, "getdcode"},           {228, "getnorvelocxver"},
                                    {229, "getparamdate"},       {230, "filechk"},
                                    {231, "getincsearch"},       {232, "incsearch_flg"},
                                    {233, "loadincsearch_list"}, {234, "unloadincsearch_list"}};

} // namespace

const TTypeLibrary kTypeLibrary{
    .Library = {"norvelADA28E15Control", "{0636305F-BE34-4407-B146-79D5999D41D3}", "norvel38BE85A9X ライブラリ"},
    .Interface = {"InorvelADA28E15", "{2D9586B2-2654-4F8E-86CF-DDB771F7D616}",
                  "linestatus_ocx コントロール のディスパッチ インターフェース"},
    .Events = {"InorvelADA28E15Events", "{13B6DB18-9530-4186-9EE6-0DCC31F5A480}",
               "norvel38BE85A9 コントロール のイベント インターフェース"},
    .Class = {"norvelADA28E15", "{ADA28E15-D936-4D0E-8BCB-1311C7890D5B}", "norvelADA28E15 コントロール"},
    .GadgetsVersion = "2008.10.15.2",
    .GadgetSlots = kSlots,
};

} // namespace norvel
