#include "foundation/settings/Settings.h"

#include "foundation/places/Codes.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/text/Numbers.h"
#include "foundation/text/Xango.h"

namespace norvel {
namespace {

constexpr int kRangeForBadValue = 3;

QString ViaKey(size_t index) {
    return "VStCode" + QString::number(index + 1);
}

/// Reads keys into values, each of which stays as it is when its key is missing.
struct TReader {
    TIniDocument Document;

    QString Value(const QString& key) const { return Document.Value(kSettingsSection, key); }

    void Text(const char* key, QString& value) const {
        if (const QString text = Value(key); !text.isEmpty())
            value = text;
    }

    void Number(const char* key, int& value) const { value = ParseIntOr(Value(key), value); }

    void OnIfOne(const char* key, bool& value) const {
        if (const QString text = Value(key); !text.isEmpty())
            value = text == "1";
    }

    void OnUnlessZero(const char* key, bool& value) const {
        if (const QString text = Value(key); !text.isEmpty())
            value = text != "0";
    }
};

void ReadConditions(const TReader& read, TSettings& s) {
    const int mode = ParseIntOr(read.Value("Mode"), 0);
    s.Mode = mode == 0 || mode == 1 ? static_cast<TTimeKind>(mode) : TTimeKind::LastTrain;
    read.Number("Priority", s.Priority);
    read.Text("Air", s.Air);
    read.Number("Express", s.Express);
    read.Number("Transfer", s.Transfer);
    read.OnIfOne("Pass", s.Pass);
    read.OnIfOne("NorikaeChk", s.NorikaeChk);
    read.Number("Notation", s.Notation);
    read.Number("Output", s.Output);
    read.OnIfOne("Reserved", s.Reserved);
    read.OnIfOne("Suggest", s.Suggest);
    read.Number("NOWVALUE", s.NowValue);
}

void ReadNetwork(const TReader& read, TSettings& s) {
    read.OnIfOne("IEOption", s.IEOption);
    read.OnIfOne("Proxy", s.Proxy);
    read.Text("Address", s.Address);
    read.Text("Port", s.Port);
    if (!ParseInt(s.Port))
        s.Port.clear();
    read.Text("User", s.User);
    s.Password = Txango::Decipher(read.Value("Password"));
    read.OnIfOne("Gzip", s.Gzip);
    read.Text("oem", s.Oem);
    read.Text("media", s.Media);
    read.OnIfOne("Live", s.Live);
    read.Number("LiveData", s.LiveData);
    read.Text("AutoDLDate", s.AutoDLDate);
    read.Number("AutoDLInterval", s.AutoDLInterval);
}

void ReadOutputs(const TReader& read, TSettings& s) {
    read.OnIfOne("MAPI", s.Mapi);
    read.Text("Map", s.CMap); // the older keys count only while the newer ones are missing
    read.Text("CMap", s.CMap);
    read.Text("Map2", s.RMap);
    read.Text("RMap", s.RMap);
    read.Number("locationdata", s.LocationData);
    read.OnUnlessZero("SPath", s.SPath);
    read.OnIfOne("TextReduce", s.TextReduce);
    read.OnUnlessZero("PrintMap", s.PrintMap);
    read.Number("A4PRINTSIZE", s.A4PrintSize);
}

void ReadStartupAndViews(const TReader& read, TSettings& s) {
    read.OnIfOne("STE", s.STE);
    read.OnIfOne("TaskBar", s.TaskBar);
    read.OnIfOne("STD", s.STD);
    read.OnIfOne("STT", s.STT);
    read.OnIfOne("STWE", s.STWE);
    read.Number("PAINSIZE", s.PainSize);
    read.Number("PIWidth", s.PIWidth);
    read.Number("PIHeight", s.PIHeight);
    read.OnUnlessZero("LeaveAreaMatch", s.LeaveAreaMatch);
    if (const QString range = read.Value("DfRange"); !range.isEmpty())
        s.DfRange = ParseIntOr(range, kRangeForBadValue);
    read.Text("TickerColor", s.TickerColor);
}

/// Switches are stored as "1" and "0".
QString Stored(int value) {
    return QString::number(value);
}

TSettingValues ConditionValues(const TSettings& s) {
    TSettingValues values = {
        {"Mode", Stored(static_cast<int>(s.Mode))},
        {"Priority", Stored(s.Priority)},
        {"Transfer", Stored(s.Transfer)},
        {"Express", Stored(s.Express)},
        {"Pass", Stored(s.Pass)},
        {"NorikaeChk", Stored(s.NorikaeChk)},
        {"Notation", Stored(s.Notation)},
    };
    if (!s.Air.isEmpty())
        values.emplace_back("Air", s.Air);
    return values;
}

TSettingValues OptionValues(const TSettings& s) {
    return {
        {"Reserved", Stored(s.Reserved)},
        {"Output", Stored(s.Output)},
        {"NOWVALUE", Stored(s.NowValue)},
        {"PAINSIZE", Stored(s.PainSize)},
        {"TextReduce", Stored(s.TextReduce)},
        {"PrintMap", Stored(s.PrintMap)},
        {"IEOption", Stored(s.IEOption)},
        {"Proxy", Stored(s.Proxy)},
        {"Address", s.Address},
        {"Port", s.Port},
        {"User", s.User},
        {"Password", Txango::Encipher(s.Password)},
        {"Gzip", Stored(s.Gzip)},
        {"Suggest", Stored(s.Suggest)},
        {"LiveData", Stored(s.LiveData)},
        {"Live", Stored(s.Live)},
        {"MAPI", Stored(s.Mapi)},
        {"CMap", s.CMap},
        {"RMap", s.RMap},
        {"STE", Stored(s.STE)},
        {"TaskBar", Stored(s.TaskBar)},
        {"STWE", Stored(s.STWE)},
        {"STD", Stored(s.STD)},
        {"STT", Stored(s.STT)},
    };
}

} // namespace

int TSettings::RouteCount() const {
    return kRouteCounts[Output >= 0 && Output < std::ssize(kRouteCounts) ? Output : 0];
}

TProxy TSettings::ManualProxy() const {
    TProxy proxy;
    proxy.User = User;
    proxy.Password = Password;
    if (Proxy && !IEOption) {
        proxy.InUse = true;
        proxy.Host = Address;
        proxy.Port = Port.isEmpty() ? "0" : Port;
    }
    return proxy;
}

QString TSettings::NowHint() const {
    return NowValue == 0 ? "現時刻に設定" : QString("現時刻から %1 分後に設定").arg(NowValue);
}

TSettings ReadSettings(const TFolders& folders) {
    const TReader read{UserSettingsFile(folders).Load()};
    TSettings settings;
    ReadConditions(read, settings);
    ReadNetwork(read, settings);
    ReadOutputs(read, settings);
    ReadStartupAndViews(read, settings);
    return settings;
}

TSettings LoadSettings(const TFolders& folders) {
    TSettingValues missing;
    for (const char* key : {"STE", "TaskBar", "STD", "STT", "STWE"}) {
        if (ReadSetting(folders, key).isEmpty())
            missing.emplace_back(key, "1");
    }
    // Written again at the first save, which tells a failure.
    if (!missing.empty())
        (void)WriteSettings(folders, missing);
    return ReadSettings(folders);
}

QString SettingsSaveFailureText(const TWriteResult& saved) {
    return saved.Told("設定ファイルの書き込みでエラーが発生しました。");
}

TWriteResult SaveSettings(const TFolders& folders, const TSettings& settings, TSaveScope scope) {
    TSettingValues values = ConditionValues(settings);
    if (scope == TSaveScope::Conditions) {
        values.emplace_back("A4PRINTSIZE", Stored(settings.A4PrintSize));
    } else {
        for (auto& value : OptionValues(settings))
            values.push_back(std::move(value));
    }
    return WriteSettings(folders, values);
}

TLastStations ReadLastStations(const TFolders& folders) {
    TLastStations stations{ReadSetting(folders, "BStCode"), ReadSetting(folders, "LStCode"), {}};
    for (size_t i = 0; i < stations.Vias.size(); ++i) {
        const QString code = ReadSetting(folders, ViaKey(i));
        if (!IsLandmarkCode(code))
            stations.Vias[i] = code;
    }
    return stations;
}

TWriteResult WriteLastStations(const TFolders& folders, const TLastStations& stations) {
    TSettingValues values = {{"BStCode", stations.Board}, {"LStCode", stations.Leave}};
    for (size_t i = 0; i < stations.Vias.size(); ++i)
        values.emplace_back(ViaKey(i), stations.Vias[i]);
    return WriteSettings(folders, values);
}

} // namespace norvel
