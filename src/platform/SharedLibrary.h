#pragma once

#include <QFile>

#include <dlfcn.h>
#include <memory>

namespace norvel {

/// A library that is loaded by its path at run time, for as long as this object lives.
class TSharedLibrary {
public:
    explicit TSharedLibrary(const QString& path)
        : handle_(QFile::exists(path) ? dlopen(QFile::encodeName(path).constData(), RTLD_NOW) : nullptr) {}

    bool IsLoaded() const { return handle_ != nullptr; }

    /// Null when the library or the export is missing.
    template <class TFunction>
    TFunction* Find(const char* name) const {
        return IsLoaded() ? reinterpret_cast<TFunction*>(dlsym(handle_.get(), name)) : nullptr;
    }

private:
    struct TUnloader {
        void operator()(void* handle) const { dlclose(handle); }
    };

    std::unique_ptr<void, TUnloader> handle_;
};

} // namespace norvel
