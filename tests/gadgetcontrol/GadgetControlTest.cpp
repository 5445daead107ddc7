#include "foundation/settings/SettingsFile.h"
#include "foundation/text/Xango.h"
#include "gadgetcontrol/Dispatch.h"
#include "native/Krn40004.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/SharedLibrary.h"
#include "support/Testing.h"

#include <QCryptographicHash>

namespace norvel {
namespace {

constexpr char kInstallKey[] = "HKEY_LOCAL_MACHINE\\Software\\Norvel\\norvelTarvo\\INSTDIR";

struct TBuild {
    const char* ProgrammaticId;
    int GadgetsVersionId;
    const char* GadgetsVersion;
};

/// A gadget host: it registers a build, and then finds and creates the control by its programmatic identifier.
class GadgetControl : public testing::TestWithParam<TBuild> {
protected:
    GadgetControl() : library_(SuiteFolder() + '/' + QString(GetParam().ProgrammaticId).section('.', 1) + ".ocx") {
        Sandbox.InstallSuite();
        SetInstallFolder(Sandbox.Folders().Program + '/');
        EXPECT_EQ(Export("DllRegisterServer"), THResult::Ok);
        Control = Create();
    }

    std::unique_ptr<IDispatch> Create() const {
        const QString key = QString("HKEY_CLASSES_ROOT\\%1\\CLSID").arg(GetParam().ProgrammaticId);
        const QByteArray classId = Registry.ReadString(key, kDefaultValueName).value().toLatin1();
        const TSharedLibrary server(Registry.ClassServer(GetParam().ProgrammaticId).value());
        IClassFactory* factory = nullptr;
        EXPECT_EQ(server.Find<decltype(DllGetClassObject)>("DllGetClassObject")(classId, &factory), THResult::Ok);
        return factory->CreateInstance();
    }

    THResult Export(const char* name) const { return library_.Find<THResult()>(name)(); }

    QString Call(const QString& name, const QVariantList& arguments = {},
                 TInvokeKind kind = TInvokeKind::Method) const {
        QVariant result;
        EXPECT_EQ(Control->Invoke(Control->GetIDsOfNames(name).value(), kind, arguments, result), THResult::Ok);
        return result.toString();
    }

    void SetInstallFolder(const QString& folder) const {
        EXPECT_TRUE(Registry.WriteString(kInstallKey, kDefaultValueName, folder));
    }

    TSandbox Sandbox;
    TRegistry Registry = TRegistry::Standard();
    TSharedLibrary library_;
    std::unique_ptr<IDispatch> Control;
};

struct TSink : IButtonXEvents {
    void OnClick() override { ++Clicks; }
    void OnKeyPress(int16_t& key) override { key = Replacement; }

    int Clicks = 0;
    int16_t Replacement = 0;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Builds, GadgetControl,
                         testing::Values(TBuild{"ButtonXControl1.norvel90C971B8", 235, "2008.6.23.0"},
                                         TBuild{"norvelADA28E15Control.norvelADA28E15", 225, "2008.10.15.2"}));

TEST_P(GadgetControl, DispatchesByNameAndIdAndSharesItsState) {
    EXPECT_EQ(Control->MemberNames().size(), 32);
    EXPECT_EQ(Control->GetIDsOfNames("GETGADGETSVER"), GetParam().GadgetsVersionId);
    EXPECT_EQ(Call("getgadgetsver"), GetParam().GadgetsVersion);
    QVariant result;
    EXPECT_EQ(Control->Invoke(999, TInvokeKind::Method, {}, result), THResult::MemberNotFound);
    EXPECT_EQ(Control->Invoke(217, TInvokeKind::Method, {}, result), THResult::BadParamCount);

    Call("ParamStr", {"東京"}, TInvokeKind::Put);
    Control = Create();
    EXPECT_EQ(Call("paramstr", {}, TInvokeKind::Get), "東京");
    EXPECT_EQ(Export("DllCanUnloadNow"), THResult::False);
    Control.reset();
    EXPECT_EQ(Export("DllCanUnloadNow"), THResult::Ok);
    EXPECT_EQ(Export("DllUnregisterServer"), THResult::Ok);
    EXPECT_FALSE(Registry.KeyExists("HKEY_CLASSES_ROOT"));
}

TEST_P(GadgetControl, ButtonFiresEventsWithTheSinksKey) {
    TSink sink;
    Control->EventSinkChanged(&sink);
    Call("Caption", {"検索"}, TInvokeKind::Put);
    EXPECT_EQ(Control->Control()->property("text").toString(), "検索");
    QTest::keyClick(Control->Control(), Qt::Key_Space);
    EXPECT_EQ(sink.Clicks, 0);
    sink.Replacement = ' ';
    QTest::keyClick(Control->Control(), Qt::Key_Space);
    EXPECT_EQ(sink.Clicks, 1);
}

TEST_P(GadgetControl, StartsOnlyFilesOfTheInstallFolder) {
    const QString program = Sandbox.Folders().Program + "/norvel";
    QFile::remove(program);
    EXPECT_EQ(Call("NorvelParamKick", {"x"}), "2");
    ASSERT_TRUE(WriteFileBytes(program, "not a program"));
    EXPECT_EQ(Call("NorvelParamKick", {"x"}), "-1");
    QFile::remove(program);
    Sandbox.InstallRecorder(program);
    EXPECT_EQ(Call("NorvelParamKick", {"東京 -b \"x"}), "0");
    ASSERT_TRUE(WaitUntil([&] { return !Sandbox.RecordedRuns("norvel").isEmpty(); }));
    EXPECT_EQ(Sandbox.RecordedRuns("norvel"), QList<QStringList>{{"Param=東京 -b \"x"}});

    EXPECT_EQ(Call("kickfile", {"norvel.exe"}), "0");
    EXPECT_EQ(Call("kickfile", {"norvel.ini"}), "-1");
    EXPECT_EQ(Call("kickfile", {"..\\bin\\xdg-open"}), "1");
    EXPECT_EQ(Call("filechk", {"../bin/xdg-open"}), "1");

    SetInstallFolder(Sandbox.Path("missing"));
    EXPECT_EQ(Call("NorvelParamKick", {"x"}), "3");
    SetInstallFolder("");
    EXPECT_EQ(Call("NorvelParamKick", {"x"}), "4");
}

TEST_P(GadgetControl, ReadsSettingsButNoSecret) {
    const TFolders& folders = Sandbox.Folders();
    ASSERT_TRUE(WriteSettings(folders, {{"User", "taro"}, {"Password", "secret"}}));
    EXPECT_EQ(Call("getini", {"User"}), "taro");
    EXPECT_EQ(Call("getini", {"program"}), GetProgramDate(folders));
    for (const char* secret : {"pASSWORD", " Password", kSigningTextKey})
        EXPECT_EQ(Call("getini", {secret}), "");
    EXPECT_EQ(Call("getnorvelocxver"), "2009.10.7.0");

    const QString signedText = Call("getparamdate") + ReadIniValue(folders.InProgram("norvel.ini"), kSigningTextKey);
    EXPECT_EQ(Call("getdcode"), QCryptographicHash::hash(signedText.toLatin1(), QCryptographicHash::Md5).toHex());
}

TEST_P(GadgetControl, SearchesTheUsersStationLists) {
    const auto write = [&](const char* name, const QStringList& lines) {
        ASSERT_TRUE(WriteEncipheredLines(Sandbox.Folders().InUserData(name), lines));
    };
    Call("unloadincsearch_list");
    EXPECT_EQ(Call("getincsearch", {"o"}), "-4");
    EXPECT_EQ(Call("loadincsearch_list"), "-2");
    write("_A.LST", {"1", "2", "3"});
    EXPECT_EQ(Call("loadincsearch_list"), "-1");
    write("_B.LST", {"おおみやこうえん", "おおみや", "とうきょう;えど"});
    write("_C.LST", {"大宮公園", "大宮(埼玉)", "東京"});
    write("_D.LST", {"", "", "丸の内;八重洲"});
    EXPECT_EQ(Call("loadincsearch_list"), "0");

    const std::pair<QString, QString> cases[] = {{"大宮", "大宮(埼玉),大宮公園;2,1"},
                                                 {"OOMIYA", "大宮(埼玉),大宮公園;2,1"},
                                                 {"edo", "東京;3"},
                                                 {"八重", "東京;3"},
                                                 {"qz", ""},
                                                 {QString(999, 'a'), ""}};
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(Call("getincsearch", {typed}), expected);

    QFile::remove(Sandbox.Folders().InProgram(kNativeLibraryName));
    EXPECT_EQ(Call("getincsearch", {"大宮"}), "-1");
}

} // namespace norvel
