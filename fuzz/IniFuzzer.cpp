#include "Input.h"
#include "platform/IniFile.h"

#include <cstdlib>

using namespace norvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TIniDocument document(InputBytes(data, size));
    for (const QString& section : document.Sections()) {
        for (const QString& key : document.Keys(section))
            document.Value(section, key);
    }

    // Whatever the file held, a value that is written must read back.
    document.SetValue("norvelTarvo", "Output", "5");
    if (TIniDocument(document.ToBytes()).Value("norvelTarvo", "Output") != "5")
        std::abort();
    document.RemoveKey("norvelTarvo", "Output");
    document.RemoveSection("norvelTarvo");
    return 0;
}
