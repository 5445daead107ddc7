#include "foundation/text/UrlCoding.h"
#include "foundation/text/Xango.h"
#include "maps/launch/LandmarkImport.h"
#include "platform/IniFile.h"
#include "stations/queries/LandmarkQueries.h"
#include "support/stations/StationFixture.h"

#include <gmock/gmock.h>

namespace norvel {
namespace {

/// A launch file with a main section and, stored as launch files store it, a landmark section.
class TLaunchFileWriter {
public:
    TLaunchFileWriter& Main(const QString& key, const QString& value) {
        document_.SetValue("norvelTarvo Online", key, value);
        return *this;
    }
    TLaunchFileWriter& Landmark(const QString& key, const QString& value, bool structured = false) {
        document_.SetValue(Txango::Encipher("Landmark"), Txango::Encipher(key),
                           structured ? Txango::TransformStructured(value, Txango::TDirection::Encipher)
                                      : Txango::Encipher(value));
        return *this;
    }
    QByteArray Bytes() const { return document_.ToBytes(); }

private:
    TIniDocument document_;
};

class LaunchFileTest : public testing::Test {
protected:
    LaunchFileTest() {
        lookups_.StationName = [this](const QString& code) { return fixture_.Data().GetStationName(code); };
        lookups_.LandmarkName = [this](const QString& code) { return GetLandmarkName(fixture_.Database(), code); };
        lookups_.StationOfLineStation = [this](const QString& code) {
            return GetStationByLineStationCode(fixture_.Database(), code);
        };
        lookups_.StationPosition = [this](const QString& code) { return GetStationLatLong(fixture_.Database(), code); };
        lookups_.Means = {"徒歩", "バス"};
    }

    /// A departure landmark given in separate keys, to be registered and searched from.
    static TLaunchFileWriter Separate(const QString& name, const QString& action = "1") {
        TLaunchFileWriter file;
        file.Main("Function", "0").Main("StationFrom", "10900").Main("StationTo", "1010");
        file.Landmark("LandAction", action).Landmark("Style", "separate").Landmark("F_LandName", name, true);
        return file;
    }

    TLandmarkImport Import(const TLaunchFileWriter& writer, TLaunchFile* read = nullptr) {
        const TLaunchFile file = ParseLaunchFile(writer.Bytes(), lookups_);
        if (read)
            *read = file;
        return ImportLaunchLandmarks(fixture_.Database(), file, {});
    }

    int LandmarkCount() const { return fixture_.Database().FirstRow("SELECT COUNT(*) FROM L8000001").Int(0); }

    TStationFixture fixture_;
    TLaunchLookups lookups_;
};

TEST_F(LaunchFileTest, ParamTextsChangeOnlyWhatTheyName) {
    const TLaunch param = ReadLaunchParam("sf=1001&St=1010&TM=0900&SV2=1002&x=y", lookups_);
    EXPECT_EQ(param.Function, "0");
    EXPECT_EQ(param.Action, "1");
    EXPECT_EQ(param.Params.StationFrom, "東京");
    EXPECT_EQ(param.Params.StationTo, "横浜");
    EXPECT_EQ(param.Params.StationVias[1], "品川");
    EXPECT_EQ(param.Params.Time, "0900");
    EXPECT_EQ(param.Params.Transfer, "1");

    // Saved files carry empty landmark entries, which leave the names alone; an unknown landmark keeps its own name.
    TLaunch launch = ReadLaunchFile(
        ParseLaunchFile(TLaunchFileWriter()
                            .Main("Function", "0")
                            .Main("StationFrom", "1001")
                            .Main("Param", "'VNN1=&VNN2=" + UrlEncode("自宅") + ";800000099,1,2&SV1=&DT=20260301'")
                            .Bytes(),
                        lookups_),
        {}, lookups_);
    EXPECT_EQ(launch.Params.StationFrom, "東京");
    EXPECT_EQ(launch.Params.StationTo, "自宅");
    EXPECT_TRUE(launch.ToLandmarkCode.isEmpty());
    EXPECT_EQ(launch.Params.Date, "20260301");

    // A station timetable names its station by a line-station code.
    ParseLaunchParam("SF=149-0", 2, launch, lookups_);
    EXPECT_EQ(launch.Params.StationFrom, "東京");
    ParseLaunchParam("SF=' OR 1=1 --", 2, launch, lookups_);
    EXPECT_EQ(launch.Params.StationFrom, "東京");
}

TEST_F(LaunchFileTest, TheRequestTakesNoneOfTheKeysThatItMakesItself) {
    const THashString params =
        AddLaunchParams("date=1&DCODE=2&v=3&Id=4&fc=5&Gzip=6&oem=7&MEDIA=8&sf=1001&TU=&VNN2=a<b>;800000001,1,2&VNN1=x");
    EXPECT_EQ(params.GetCount(), 2);
    EXPECT_EQ(params.Get("SF"), "1001");
    EXPECT_FALSE(params.Get("VNN2").contains('<'));
}

TEST_F(LaunchFileTest, ALandmarkIsRegisteredOnceAndThenUpdated) {
    TLaunchFileWriter file = Separate("本社");
    file.Landmark("F_ekiCode2", "1002", true).Landmark("F_Funsuu2", "5").Landmark("F_ekiCode3", "1010", true);
    file.Landmark("F_Ikikata3", "バス", true).Landmark("F_Ryoukin3", "210").Landmark("F_ekiCode1", "", true);
    file.Landmark("F_Ido", "1").Landmark("F_Keido", "2");
    const TLandmarkImport first = Import(file);
    ASSERT_FALSE(first.Imported.FromCode.isEmpty());
    EXPECT_TRUE(first.ReloadLandmarks);

    TLmEntry stored;
    stored.Name = "本社";
    ASSERT_TRUE(GetLandmark(fixture_.Database(), stored));
    EXPECT_EQ(stored.Stations[0], (TLmAccess{"1002", "徒歩", "5", "0"}));
    EXPECT_EQ(stored.Stations[1], (TLmAccess{"1010", "バス", "0", "210"}));
    EXPECT_TRUE(stored.Stations[2].Code.isEmpty());
    // Outside Japan: the middle of the access stations instead.
    EXPECT_EQ(stored.Latitude, "12797000");
    EXPECT_EQ(stored.Longitude, "50285050");

    TLaunchFile read;
    const TLandmarkImport second = Import(file.Landmark("F_Funsuu2", "9"), &read);
    EXPECT_EQ(second.Imported.FromCode, first.Imported.FromCode);
    EXPECT_EQ(LandmarkCount(), 1);
    const TLaunch launch = ReadLaunchFile(read, second.Imported, lookups_);
    EXPECT_EQ(launch.Params.StationFrom, "本社");
    EXPECT_EQ(launch.FromLandmarkCode, first.Imported.FromCode);

    // "2" deletes it, and fills no input.
    TLaunchFile deleting;
    EXPECT_TRUE(Import(Separate("本社", "2").Landmark("F_ekiCode1", "1001", true), &deleting).ReloadLandmarks);
    EXPECT_EQ(LandmarkCount(), 0);
    EXPECT_FALSE(ReadLaunchFile(deleting, {}, lookups_).FillInputs);
}

TEST_F(LaunchFileTest, ALandmarkThatTheTableCannotTakeIsNotImported) {
    const auto refused = [&](TLaunchFileWriter file) {
        TLaunchFile read;
        const TLandmarkImport import = Import(file, &read);
        return import.Imported.FromCode.isEmpty() && !import.ReloadLandmarks && LandmarkCount() == 0;
    };
    const auto param = [](const QString& vn, const QString& vnk) {
        TLaunchFileWriter file;
        file.Main("Function", "0").Landmark("LandAction", "1").Landmark("Style", "param");
        return file.Landmark("VN1", vn).Landmark("VNN1", UrlEncode("本社") + ";x,1,2").Landmark("VNK1", vnk);
    };
    const QString oneStation = "00000000000103E9000500000"; // station 1001, five minutes
    EXPECT_TRUE(refused(Separate("本社").Landmark("F_ekiCode1", "1001", true).Landmark("F_Ikikata1", "船", true)));
    EXPECT_TRUE(refused(Separate(QString(26, QChar(0x672C))).Landmark("F_ekiCode1", "1001", true)));
    EXPECT_TRUE(refused(Separate("本社").Landmark("F_ekiCode1", "9999", true)));
    EXPECT_TRUE(refused(Separate("本社").Landmark("F_ekiCode1", "1001", true).Landmark("F_StartDate", "0 OR 1")));
    EXPECT_TRUE(refused(param("00000000000203E90005000", "徒歩:0")));
    EXPECT_TRUE(refused(param(oneStation.left(24), "徒歩:1' OR '1'='1")));
    EXPECT_FALSE(refused(param(oneStation.left(24), "船:160")));
}

} // namespace
} // namespace norvel
