#include "server/pac/PacScript.h"

#include "platform/Codec.h"
#include "platform/Files.h"

#include <QHostInfo>
#include <QJSEngine>

#include <future>

namespace norvel {
namespace {

/// No helper asks the network: those that would need to answer "no".
constexpr char kPrelude[] = R"js(
function isPlainHostName(host) { return false; }
function dnsDomainIs(host, domain) { return false; }
function localHostOrDomainIs(host, hostdom) { return false; }
function isResolvable(host) { return false; }
function isInNet(host, pattern, mask) { return false; }
function dnsResolve(host) { return "255.255.255.255"; }
function myIpAddress() { return "@LocalAddress"; }
function dnsDomainLevels(host) { return String(host).split(".").length - 1; }

function shExpMatch(text, pattern) {
    var literal = String(pattern).replace(/[\\^$.+|()\[\]{}]/g, "\\$&");
    return new RegExp("^" + literal.replace(/\*/g, ".*").replace(/\?/g, ".") + "$").test(text);
}

function weekdayRange(first, last) {
    var days = ["SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"];
    var today = new Date().getDay();
    return days.indexOf(first) >= 0 && days.indexOf(first) <= today && today <= days.indexOf(last || first);
}

function timeRange() {
    var a = Array.prototype.map.call(arguments, Number);
    var now = new Date();
    var hour = now.getHours();
    var minutes = hour * 60 + now.getMinutes();
    var seconds = minutes * 60 + now.getSeconds();
    switch (a.length) {
    case 1: return hour === a[0];
    case 2: return a[0] <= hour && hour < a[1];
    case 4: return a[0] * 60 + a[1] <= minutes && minutes <= a[2] * 60 + a[3];
    case 6: return a[0] * 3600 + a[1] * 60 + a[2] <= seconds && seconds <= a[3] * 3600 + a[4] * 60 + a[5];
    }
    return false;
}

/// A limit is a run of day, month and year; both limits and today become numbers yyyymmdd of those fields alone.
function dateRange() {
    var months = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"];
    var now = new Date();
    var today = {d: now.getDate(), m: now.getMonth(), y: now.getFullYear()};
    var weights = {d: 1, m: 100, y: 10000};
    var values = Array.prototype.map.call(arguments, String);
    var form = values.map(function (value) { return ["?", "d", "d", "m", "y"][value.length] || "?"; }).join("");
    var isSingle = /^(d|m|y|dm|my|dmy)$/.test(form);
    if (!isSingle && !/^(d|m|y|dm|my|dmy)\1$/.test(form))
        return false;
    var width = isSingle ? form.length : form.length / 2;
    var first = 0, last = 0, current = 0;
    function read(index) {
        if (form[index] !== "m")
            return Number(values[index]);
        return months.indexOf(values[index]) < 0 ? NaN : months.indexOf(values[index]);
    }
    for (var i = 0; i < width; ++i) {
        first += read(i) * weights[form[i]];
        last += read(isSingle ? i : width + i) * weights[form[i]];
        current += today[form[i]] * weights[form[i]];
    }
    return first <= current && current <= last;
}
)js";

std::optional<QString> Evaluate(QJSEngine& engine, const QString& program, const QString& host) {
    QStringList exceptionTrace;
    engine.evaluate(program, {}, 1, &exceptionTrace);
    const QJSValue function = engine.globalObject().property("FindProxyForURL");
    if (!exceptionTrace.isEmpty() || !function.isCallable())
        return std::nullopt;
    // Called from script, so that a thrown text cannot be taken for the answer.
    const QJSValue call = engine.evaluate("(function (f, host) { try { return f('', host); } catch (e) {} })");
    const QJSValue answer = call.call({function, host});
    return answer.isString() && !engine.isInterrupted() ? std::optional(answer.toString()) : std::nullopt;
}

} // namespace

std::optional<QString> FindProxyFromPacScript(const QString& script, const QString& host,
                                              std::chrono::milliseconds timeLimit) {
    const QString program = AddPacHelperFunctions(script);
    QJSEngine engine;
    std::promise<void> evaluated;
    const auto watchdog = std::async(std::launch::async, [&engine, timeLimit, done = evaluated.get_future()] {
        if (done.wait_for(timeLimit) == std::future_status::timeout)
            engine.setInterrupted(true);
    });
    const std::optional<QString> answer = Evaluate(engine, program, host);
    evaluated.set_value();
    return answer;
}

std::optional<QString> FindProxyFromPacFile(const QString& path, const QString& host) {
    const std::optional<QByteArray> script = ReadFileBytes(path);
    if (!script)
        return std::nullopt;
    return FindProxyFromPacScript(script->isValidUtf8() ? QString::fromUtf8(*script) : DecodeCp932(*script), host);
}

QString AddPacHelperFunctions(const QString& script) {
    // The address costs a name lookup, which most scripts do not need.
    const QString address = script.contains("myIpAddress") ? GetLocalIpAddress() : QString();
    return script + u'\n' + QString(kPrelude).replace("@LocalAddress", address);
}

QString GetLocalIpAddress() {
    for (const QHostAddress& address : QHostInfo::fromName(QHostInfo::localHostName()).addresses()) {
        if (address.protocol() == QHostAddress::IPv4Protocol)
            return address.toString();
    }
    return {};
}

} // namespace norvel
