#include "results/share/ConditionFile.h"

#include "platform/Files.h"
#include "results/print/PrnFile.h"

namespace norvel {

TWriteResult WriteConditionFile(const QString& path, THashString params, TTimeKind timeKind) {
    static constexpr const char* kKeys[] = {"api", "SF",  "ST",   "SV1",  "SV2", "SV3",  "SV4",  "CV", "SR", "RP", "EP",
                                            "AIR", "VN1", "VNN1", "VNK1", "VN2", "VNN2", "VNK2", "TU", "CP", "PN", "CS",
                                            "TR",  "NF",  "TP",   "FM",   "FT",  "NM",   "NT",   "BS", "DC"};
    params.Put("NM", "0");
    params.Put("NT", {});
    QStringList pairs;
    for (const char* key : kKeys)
        pairs << key + ('=' + OnOneLine(params.Get(key)));
    return WriteTextLines(path, {"[norvelTarvo Online]", timeKind == TTimeKind::LastTrain ? "Function=1" : "Function=0",
                                 "Action=1", "Param='" + pairs.join('&') + '\''});
}

} // namespace norvel
