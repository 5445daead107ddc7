#include "gadgetcontrol/GadgetControl.h"
#include "gadgetcontrol/Operations.h"
#include "gadgetcontrol/TypeLibrary.h"
#include "platform/Registry.h"

#include <QFileInfo>

#include <dlfcn.h>

using namespace norvel;

namespace {

QString OwnPath() {
    Dl_info library{};
    dladdr(&kTypeLibrary, &library);
    return QFileInfo(QFile::decodeName(library.dli_fname)).absoluteFilePath();
}

/// Makes the controls of this build, which all share one set of operations.
class TClassFactory final : public IClassFactory {
public:
    std::unique_ptr<IDispatch> CreateInstance() override {
        return std::make_unique<TGadgetControl>(kTypeLibrary, operations_);
    }

    bool HasControls() const { return operations_.use_count() > 1; }

private:
    const std::shared_ptr<TGadgetOperations> operations_ =
        std::make_shared<TGadgetOperations>(QFileInfo(OwnPath()).absolutePath());
};

TClassFactory& Factory() {
    static TClassFactory factory;
    return factory;
}

} // namespace

THResult DllGetClassObject(const char* classId, IClassFactory** factory) {
    *factory = qstricmp(classId, kTypeLibrary.Class.Identifier) == 0 ? &Factory() : nullptr;
    return *factory ? THResult::Ok : THResult::ClassNotAvailable;
}

THResult DllCanUnloadNow() {
    return Factory().HasControls() ? THResult::False : THResult::Ok;
}

THResult DllRegisterServer() {
    return kTypeLibrary.Register(TRegistry::Standard(), OwnPath()) ? THResult::Ok : THResult::Fail;
}

THResult DllUnregisterServer() {
    return kTypeLibrary.Unregister(TRegistry::Standard()) ? THResult::Ok : THResult::Fail;
}
