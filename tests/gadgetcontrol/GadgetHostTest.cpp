#include "gadgetcontrol/Dispatch.h"
#include "platform/Registry.h"
#include "platform/SharedLibrary.h"
#include "stations/lists/StationListFiles.h"
#include "stations/queries/HistoryRecords.h"
#include "support/Testing.h"
#include "support/localserver/LocalServer.h"

namespace norvel {
namespace {

constexpr char kInstallKey[] = "HKEY_LOCAL_MACHINE\\Software\\Norvel\\norvelTarvo\\INSTDIR";

/// A gadget host on an installed suite: it registers the controls that the suite delivers, creates them by their
/// programmatic identifiers and calls their members by name, as a gadget's script does.
class GadgetHost : public testing::Test {
protected:
    GadgetHost() {
        Sandbox.InstallSuite();
        InstallSampleData(Sandbox);
        // The route finder leaves the list files of the incremental search behind when it has run once.
        EXPECT_TRUE(nrv_t3(TDatabase(Folders.UserData)).RebuildListFiles().Succeeded);
        EXPECT_TRUE(Registry.WriteString(kInstallKey, kDefaultValueName, Folders.Program + '/'));
    }

    std::unique_ptr<IDispatch> Create(const QString& programmaticId) {
        // From the build, like the other tests here: a library stays loaded under the path it was first loaded from.
        const QString library = SuiteFolder() + '/' + programmaticId.section('.', 1) + ".ocx";
        const auto& server = Libraries.emplace_back(std::make_unique<TSharedLibrary>(library));
        EXPECT_EQ(server->Find<decltype(DllRegisterServer)>("DllRegisterServer")(), THResult::Ok);
        const QByteArray classId =
            Registry.ReadString("HKEY_CLASSES_ROOT\\" + programmaticId + "\\CLSID", kDefaultValueName)
                .value_or("")
                .toLatin1();
        EXPECT_EQ(Registry.ClassServer(programmaticId), library);
        IClassFactory* factory = nullptr;
        EXPECT_EQ(server->Find<decltype(DllGetClassObject)>("DllGetClassObject")(classId, &factory), THResult::Ok);
        return factory ? factory->CreateInstance() : nullptr;
    }

    static QString Call(IDispatch& control, const QString& name, const QVariantList& arguments = {}) {
        QVariant result;
        const std::optional<int> id = control.GetIDsOfNames(name);
        EXPECT_TRUE(id) << name.toStdString();
        EXPECT_EQ(control.Invoke(id.value_or(0), TInvokeKind::Method, arguments, result), THResult::Ok);
        return result.toString();
    }

    /// Departure, arrival and time of each route search in the route finder's history, oldest first.
    QList<QStringList> RecordedRoutes() const {
        QList<QStringList> routes;
        try {
            for (const THistoryRecord& record : LoadHistoryGroup(TDatabase(Folders.UserData), THistoryGroup::Route))
                routes.prepend({record.Column(5), record.Column(6), record.Column(13)}); // SF, ST, TM
        } catch (const TDatabaseError&) {
            // The route finder has not made its history yet.
        }
        return routes;
    }

    TSandbox Sandbox;
    const TFolders& Folders = Sandbox.Folders();
    const TRegistry Registry = TRegistry::Standard();
    std::vector<std::unique_ptr<TSharedLibrary>> Libraries;
};

} // namespace

TEST_F(GadgetHost, BothControlsFindStationsAndSearchInTheRouteFinder) {
    const TLocalServer server(Sandbox);
    const std::unique_ptr<IDispatch> first = Create("ButtonXControl1.norvel90C971B8");
    const std::unique_ptr<IDispatch> second = Create("norvelADA28E15Control.norvelADA28E15");
    ASSERT_TRUE(first && second);
    // A gadget takes the first station of an answer: exact matches come before the names that begin alike.
    const auto codeOf = [](const QString& answer) { return answer.section(';', 1).section(',', 0, 0); };

    EXPECT_EQ(Call(*first, "loadincsearch_list"), "0");
    const QString tokyo = Call(*first, "getincsearch", {"東京"});
    const QString yokohama = Call(*first, "getincsearch", {"yokohama"});
    EXPECT_EQ(tokyo, "東京,羽田空港,東京駅丸の内南口;149,1081,1091");
    EXPECT_EQ(yokohama, "横浜,横浜駅前;1104,1141");
    // The route finder is not running: the control starts it with the search.
    const QString search = QString("SF=%1&ST=%2&TM=0900").arg(codeOf(tokyo), codeOf(yokohama));
    EXPECT_EQ(Call(*first, "NorvelParamKick", {search}), "0");
    ASSERT_TRUE(WaitUntil([&] { return !RecordedRoutes().isEmpty(); }));
    EXPECT_EQ(RecordedRoutes(), (QList<QStringList>{{"149", "1104", "0900"}}));

    // Now it runs, and the control's start hands the next search over to it.
    EXPECT_EQ(Call(*second, "loadincsearch_list"), "0");
    const QString shinjuku = Call(*second, "getincsearch", {"新宿"});
    EXPECT_EQ(shinjuku, "新宿,新宿三丁目,新宿駅西口;1017,1069,1096");
    EXPECT_EQ(Call(*second, "NorvelParamKick", {"SF=149&ST=" + codeOf(shinjuku) + "&TM=1000"}), "0");
    ASSERT_TRUE(WaitUntil([&] { return RecordedRoutes().size() == 2; }));
    EXPECT_EQ(RecordedRoutes().last(), (QStringList{"149", "1017", "1000"}));
}

} // namespace norvel
