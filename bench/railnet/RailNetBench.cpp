#include "RailFeed.h"

#include "foundation/calendar/Dates.h"
#include "localserver/endpoints/Endpoints.h"
#include "localserver/endpoints/LinkStore.h"
#include "localserver/endpoints/RouteKey.h"
#include "localserver/export/Archives.h"
#include "platform/Error.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// A network the size of a big city's railways, and ten times that: how long the server takes to export it and to
// start serving it, how much memory that takes at most, and how quickly it answers random searches for three routes,
// also when several clients ask at once.
//
//   railnet_bench [--cities N] [--searches N] [--by-arrival] [--answers FILE] [--feed DIR] [--only-searches]
//                [--at-once N] [--crowd SECONDS] [--server FILE] [--beaten N]
//
// The answers file holds every reply without its moment, so that two builds can be compared with diff.
using namespace norvel;
using namespace norvel::localserver;

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

struct TChild {
    pid_t Pid = 0;
    int Output = -1; ///< the child's standard output, when it was asked for
};

TChild Spawn(const QStringList& arguments, bool readOutput) {
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& each : bytes)
        argv.push_back(each.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipe[2] = {-1, -1};
    if (readOutput) {
        if (::pipe(pipe) != 0)
            throw TError("no pipe");
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe[0]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    TChild child;
    if (posix_spawn(&child.Pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw TError("cannot start " + arguments.front());
    posix_spawn_file_actions_destroy(&actions);
    if (readOutput) {
        ::close(pipe[1]);
        child.Output = pipe[0];
    }
    return child;
}

// Peak resident memory in MB, of a child that has ended.
double Reap(pid_t pid, int& status) {
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        throw TError("lost a child");
    return usage.ru_maxrss / 1024.0;
}

void MeasureExport(const QString& server, const QString& feed) {
    const QTemporaryDir out;
    const TClock::time_point start = TClock::now();
    const TChild child = Spawn({server, "export", "--network", feed, "--out", out.path()}, false);
    int status = 0;
    const double megabytes = Reap(child.Pid, status);
    std::printf("export: %.2f s, peak %.0f MB, exit %d\n", SecondsSince(start), megabytes, WEXITSTATUS(status));
    std::fflush(stdout);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw TError("the export failed");
}

// A copy of the server beside its own settings, which serving needs, serving the feed on a free port until it is
// destroyed.
class TServedCopy {
public:
    TServedCopy(const QString& server, const QString& feed, const QStringList& more = {}) {
        const QString program = suite_.filePath("norvel-server");
        const QString library = QFileInfo(server).dir().filePath("libKRN40004.so");
        if (!QFile::copy(server, program) || !QFile::copy(library, suite_.filePath("libKRN40004.so")))
            throw TError("cannot copy the server");
        QFile settings(suite_.filePath("norvel.ini"));
        if (!settings.open(QIODevice::WriteOnly) ||
            settings.write("[norvelTarvo]\r\nprogram=20090401\r\nSigningText=" + QByteArray(kSigningText) + "\r\n") < 0)
            throw TError("cannot write norvel.ini");
        settings.close();
        const TClock::time_point start = TClock::now();
        child_ = Spawn(QStringList{program, "serve", "--network", feed, "--port", "0"} + more, true);
        char c = 0;
        while (::read(child_.Output, &c, 1) == 1 && c != '\n')
            Line += c;
        ReadySeconds = SecondsSince(start);
        Port = QString::fromStdString(Line).section(':', -1).toInt();
        if (Port == 0) {
            End();
            throw TError("the server did not start: " + QString::fromStdString(Line));
        }
    }
    ~TServedCopy() { End(); }
    TServedCopy(const TServedCopy&) = delete;
    TServedCopy& operator=(const TServedCopy&) = delete;

    pid_t Pid() const { return child_.Pid; }

    static constexpr char kSigningText[] = "bench";
    std::string Line; ///< what it printed when it was ready
    double ReadySeconds = 0;
    int Port = 0;

private:
    void End() {
        ::kill(child_.Pid, SIGTERM);
        int ended = 0;
        Reap(child_.Pid, ended);
        ::close(child_.Output);
    }

    QTemporaryDir suite_;
    TChild child_;
};

// The peak resident memory of a running process in MB.
double PeakMegabytes(pid_t pid) {
    double peak = 0;
    QFile status(QString("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& each : status.readAll().split('\n'))
            if (each.startsWith("VmHWM:"))
                peak = each.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    }
    return peak;
}

// The processor time that a running process has taken so far, on all its threads, in seconds.
double ProcessorSeconds(pid_t pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The fields after the program's name, which stands in parentheses: user time and system time are the 12th and
    // 13th of them.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(::sysconf(_SC_CLK_TCK));
}

void MeasureServeStart(const QString& server, const QString& feed) {
    const TServedCopy served(server, feed);
    const double peak = PeakMegabytes(served.Pid());
    std::printf("serve: ready in %.2f s, peak %.0f MB (\"%s\")\n", served.ReadySeconds, peak, served.Line.c_str());
    std::fflush(stdout);
}

// The reply without the lines that differ between any two searches.
QByteArray Comparable(const QByteArray& body) {
    QByteArray kept;
    for (const QByteArray& line : body.split('\n')) {
        if (!line.startsWith("DATE\t") && !line.startsWith("TIME\t"))
            kept += line + '\n';
    }
    return kept;
}

// Searches for three routes between random stations at random moments of one day, the same ones every time; with
// `byArrival`, every second one asks for the time of arrival instead of departure.
std::vector<QByteArray> RandomQueries(const TNetwork& network, int count, bool byArrival = false) {
    QRandomGenerator random(29);
    const int stations = int(network.Stations.size());
    std::vector<QByteArray> queries;
    for (int i = 0; i < count; ++i) {
        const int from = random.bounded(stations);
        const int to = (from + random.bounded(1, stations)) % stations;
        const int minute = random.bounded(5 * 60, 23 * 60);
        queries.push_back(QString("api=Norikae&SF=%1&ST=%2&DT=20260610&TM=%3%4&PN=3")
                              .arg(network.Stations[from].Code)
                              .arg(network.Stations[to].Code)
                              .arg(minute / 60, 2, 10, QChar('0'))
                              .arg(minute % 60, 2, 10, QChar('0'))
                              .toLatin1() +
                          (byArrival && i % 2 == 1 ? "&SR=1" : ""));
    }
    return queries;
}

// The same searches again, untimed, telling how many searches of each kind a reply takes, what share of their
// time goes to each kind, and how long they take in all, summed over the threads that ran them.
void ReportSearchShares(const TContext& context, const std::vector<QByteArray>& queries) {
    TSearchShares shares;
    for (const QByteArray& query : queries) {
        const TRequest request({}, query);
        TRouteRequest search = ReadRouteRequest(context, request);
        search.Options.Shares = &shares;
        FindRoutes(context.Network, request, search);
    }
    long total = 0;
    for (const auto& each : shares.Microseconds)
        total += each;
    static constexpr const char* kNames[] = {"first", "other lines", "other times", "tightening"};
    std::printf("searches in a reply, and their share of its search time:");
    for (int kind = 0; kind < TSearchShares::kKinds; ++kind) {
        std::printf("%s %s %.1f, %.0f%%", kind == 0 ? "" : ";", kNames[kind],
                    double(shares.Searches[kind]) / double(queries.size()),
                    100.0 * double(shares.Microseconds[kind]) / double(std::max(total, 1L)));
    }
    std::printf("; in all %.2f ms a reply\n", double(total) / 1000.0 / double(queries.size()));
}

void MeasureSearches(const QString& feed, int count, bool byArrival, const QString& answers) {
    const TClock::time_point loading = TClock::now();
    const TNetwork network = LoadNetwork(feed);
    std::printf("load in this process: %.2f s, %zu patterns\n", SecondsSince(loading), network.Patterns.size());
    TArchiveStore archives(network, {});
    TLinkStore links;
    const TContext context{network, QDateTime(QDate(2026, 6, 10), QTime(8, 0)), {}, {}, archives, links};
    QFile saved(answers);
    if (!answers.isEmpty() && !saved.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw TError("cannot write " + answers);
    std::vector<double> times;
    QByteArray slowest;
    std::vector<QByteArray> queries;
    int short_ = 0;
    int none = 0;
    for (const QByteArray& query : RandomQueries(network, count, byArrival)) {
        queries.push_back(query);
        const TRequest request({}, query);
        const TClock::time_point start = TClock::now();
        const TReply reply = AnswerRouteSearch(context, request);
        times.push_back(SecondsSince(start) * 1000);
        if (times.back() >= *std::ranges::max_element(times))
            slowest = query;
        const qsizetype routes = reply.Body.count("<route>");
        short_ += routes < 3 ? 1 : 0;
        none += routes == 0 ? 1 : 0;
        if (saved.isOpen())
            saved.write("#" + query + '\n' + Comparable(reply.Body));
    }
    std::ranges::sort(times);
    std::printf(
        "%d searches for three routes: median %.1f ms, slowest %.1f ms (%d with fewer routes); the slowest: %s\n",
        count, times[times.size() / 2], times.back(), short_, slowest.constData());
    std::fflush(stdout);
    if (none == count)
        throw TError("no search found a route");
    ReportSearchShares(context, queries);
}

struct TFollowUpCounts {
    int Asked = 0;
    int None = 0;
    int OtherDay = 0; ///< leaving on an earlier service day than the route, or arriving on a later one
    int Longer = 0;   ///< by three hours than the route it follows
    int Far = 0;      ///< leaving (or, for the arrivals, arriving) more than three hours from the route
};

// The four follow-ups on a route, as the client asks for them with the route's key.
void CountFollowUps(const TContext& context, const QByteArray& query, const TRouteRequest& search,
                    const TPlannedRoute& shown, TFollowUpCounts (&counts)[4]) {
    constexpr int kThreeHours = 180;
    const QString key = EncodeRouteKey(search, shown.Journey);
    for (int which = 1; which <= 4; ++which) {
        const TRequest request({}, query + "&FT=" + key.toLatin1() + "&FM=" + QByteArray::number(which));
        TRouteRequest followUp = ReadRouteRequest(context, request);
        const std::vector<TPlannedRoute> found = FindRoutes(context.Network, request, followUp);
        TFollowUpCounts& each = counts[which - 1];
        ++each.Asked;
        if (found.empty()) {
            ++each.None;
            continue;
        }
        const TJourney& journey = found.front().Journey;
        const bool byArrival = which >= 3;
        // The previous ones leaving on an earlier day than the route, the next ones arriving on a later day, the
        // days counted as the suite counts them: from 03:00 to 03:00, the hours after midnight belonging to the day
        // before. A journey that arrives at 03:00 arrives on the day that ends then.
        const auto day = [](int minutes) {
            const int since = minutes - kServiceDayStartHour * 60;
            return (since - (since % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay) / kMinutesPerDay;
        };
        const bool earlier = which % 2 == 0 && day(journey.Departure) < day(shown.Journey.Departure);
        const bool later = which % 2 == 1 && day(journey.Arrival - 1) > day(shown.Journey.Arrival - 1);
        each.OtherDay += earlier || later ? 1 : 0;
        each.Longer +=
            journey.Arrival - journey.Departure > shown.Journey.Arrival - shown.Journey.Departure + kThreeHours ? 1 : 0;
        const int gap =
            byArrival ? journey.Arrival - shown.Journey.Arrival : journey.Departure - shown.Journey.Departure;
        each.Far += std::abs(gap) > kThreeHours ? 1 : 0;
    }
}

// How often the routes of a reply leave one that another of them beats, in N random searches by departure and N by
// arrival, how often an alternative of an arrival search sets out the day before where the best does not, and what
// the follow-ups on the best route give.
void CountBeatenRoutes(const QString& feed, int count) {
    const TNetwork network = LoadNetwork(feed);
    TArchiveStore archives(network, {});
    TLinkStore links;
    const TContext context{network, QDateTime(QDate(2026, 6, 10), QTime(8, 0)), {}, {}, archives, links};
    QRandomGenerator random(31);
    const int stations = int(network.Stations.size());
    int beaten[2] = {};
    TFollowUpCounts followUps[2][4]; // of searches by departure, and by arrival
    int dayBefore = 0;
    int found = 0;
    for (int i = 0; i < count; ++i) {
        const int from = random.bounded(stations);
        const int to = (from + random.bounded(1, stations)) % stations;
        const int minute = random.bounded(5 * 60, 23 * 60);
        for (const int byArrival : {0, 1}) {
            const QByteArray query = QString("api=Norikae&SF=%1&ST=%2&DT=20260610&TM=%3%4&PN=3&SR=%5")
                                         .arg(network.Stations[from].Code)
                                         .arg(network.Stations[to].Code)
                                         .arg(minute / 60, 2, 10, QChar('0'))
                                         .arg(minute % 60, 2, 10, QChar('0'))
                                         .arg(byArrival)
                                         .toLatin1();
            const TRequest request({}, query);
            TRouteRequest search = ReadRouteRequest(context, request);
            const std::vector<TPlannedRoute> routes = FindRoutes(network, request, search);
            const bool anyBeaten = std::ranges::any_of(routes, [&](const TPlannedRoute& route) {
                return std::ranges::any_of(
                    routes, [&](const TPlannedRoute& other) { return &other != &route && Beats(other, route); });
            });
            beaten[byArrival] += anyBeaten ? 1 : 0;
            found += routes.empty() ? 0 : 1;
            if (!routes.empty())
                CountFollowUps(context, query, search, routes.front(), followUps[byArrival]);
            if (byArrival && !routes.empty() && routes.front().Journey.Departure >= 0 &&
                std::ranges::any_of(routes, [](const TPlannedRoute& route) { return route.Journey.Departure < 0; }))
                ++dayBefore;
        }
    }
    std::printf("replies with a beaten route: %d of %d by departure, %d of %d by arrival; "
                "arrival searches with an alternative of the day before the best: %d\n",
                beaten[0], count, beaten[1], count, dayBefore);
    for (const int byArrival : {0, 1}) {
        for (int which = 0; which < 4; ++which) {
            const TFollowUpCounts& each = followUps[byArrival][which];
            std::printf("FM %d on route 1 of %d searches by %s: %d none, %d on another day, %d taking 3 hours "
                        "longer, %d further than 3 hours from the route\n",
                        which + 1, each.Asked, byArrival ? "arrival" : "departure", each.None, each.OtherDay,
                        each.Longer, each.Far);
        }
    }
    if (found == 0)
        throw TError("no search found a route");
}

// One kept connection to the server that asks one search after another.
class TClient {
public:
    explicit TClient(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw TError("cannot connect to the server");
    }
    ~TClient() { ::close(socket_); }
    TClient(const TClient&) = delete;
    TClient& operator=(const TClient&) = delete;

    /// Sends the request and returns the body of its reply; throws unless it is answered with 200 within a minute.
    std::string Ask(const QByteArray& target) {
        TAnswer answer = Exchange(target);
        if (answer.Status != 200)
            throw TError("refused: " + QString::fromStdString(answer.StatusLine));
        return std::move(answer.Body);
    }

    struct TAnswer {
        int Status = 0;
        std::string StatusLine;
        std::string Body;
    };
    /// Sends the request and returns its reply; throws unless one comes within a minute.
    TAnswer Exchange(const QByteArray& target) {
        const std::string request = "GET " + target.toStdString() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        if (::send(socket_, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size()))
            throw TError("cannot send a request");
        const auto until = TClock::now() + std::chrono::minutes(1);
        for (;;) {
            const size_t head = received_.find("\r\n\r\n");
            if (head != std::string::npos) {
                const size_t at = received_.find("Content-Length: ");
                const size_t length = at < head ? std::stoul(received_.substr(at + 16)) : 0;
                if (received_.size() >= head + 4 + length) {
                    TAnswer answer;
                    answer.StatusLine = received_.substr(0, received_.find('\r'));
                    answer.Status =
                        std::atoi(answer.StatusLine.c_str() + std::min<size_t>(9, answer.StatusLine.size()));
                    answer.Body = received_.substr(head + 4, length);
                    received_.erase(0, head + 4 + length);
                    return answer;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - TClock::now());
            pollfd entry{socket_, POLLIN, 0};
            char chunk[16384];
            if (left.count() <= 0 || ::poll(&entry, 1, int(left.count())) <= 0)
                throw TError("no reply within a minute");
            const ssize_t got = ::recv(socket_, chunk, sizeof chunk, 0);
            if (got <= 0)
                throw TError("the server closed the connection");
            received_.append(chunk, size_t(got));
        }
    }

private:
    int socket_;
    std::string received_;
};

// Clients that ask the served feed at the same time, each one search after another on a connection of its own: how
// many replies a second come back, and how long the median reply takes, for 1, 4, 16 and 64 of them.
void MeasureRepliesAtOnce(const QString& server, const QString& feed, int count) {
    const TNetwork network = LoadNetwork(feed);
    const TServedCopy served(server, feed, {"--now", "20260610080000"});
    const QByteArray signature =
        QCryptographicHash::hash(QByteArray("20260610") + TServedCopy::kSigningText, QCryptographicHash::Md5).toHex();
    std::vector<QByteArray> targets;
    for (const QByteArray& query : RandomQueries(network, count))
        targets.push_back("/cgi-bin/norikae.cgi?" + query + "&date=20260610&dcode=" + signature);
    TClient(served.Port).Ask(targets.front());
    for (const int clients : {1, 4, 16, 64}) {
        const double processorBefore = ProcessorSeconds(served.Pid());
        std::atomic<size_t> next = 0;
        std::vector<double> times(targets.size());
        std::atomic<int> failed = 0;
        std::atomic<bool> broken = false;
        const TClock::time_point start = TClock::now();
        {
            std::vector<std::jthread> threads;
            for (int i = 0; i < clients; ++i) {
                threads.emplace_back([&] {
                    try {
                        TClient client(served.Port);
                        for (size_t each = next++; each < targets.size(); each = next++) {
                            const TClock::time_point asked = TClock::now();
                            if (client.Ask(targets[each]).find("<route>") == std::string::npos)
                                ++failed;
                            times[each] = SecondsSince(asked) * 1000;
                        }
                    } catch (const TError& error) {
                        std::fprintf(stderr, "railnet_bench: %s\n", qPrintable(error.Message()));
                        ++failed;
                        broken = true;
                    }
                });
            }
        }
        const double seconds = SecondsSince(start);
        std::ranges::sort(times);
        const double processor = ProcessorSeconds(served.Pid()) - processorBefore;
        std::printf("%2d at a time: %.1f replies a second, median %.1f ms, slowest %.1f ms (%d without a route), "
                    "processor time %.1f ms a reply\n",
                    clients, double(targets.size()) / seconds, times[times.size() / 2], times.back(), int(failed),
                    1000 * processor / double(targets.size()));
        std::fflush(stdout);
        if (broken || failed == int(targets.size()))
            throw TError(QString("%1 clients at a time were not all answered").arg(clients));
    }
    std::printf("serving: peak %.0f MB after the searches\n", PeakMegabytes(served.Pid()));
    std::fflush(stdout);
}

/// The value below which `share` of the sorted `values` lie.
double Quantile(const std::vector<double>& values, double share) {
    return values.empty() ? 0 : values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

// A crowd of clients that ask searches one after another, each on a connection of its own, for `seconds`, while one
// more asks the time every 20 ms: how long the time takes to come back, and what becomes of the searches, for 1, 16,
// 64 and 256 clients at once. A client that is refused waits as long as the server asks before it asks again.
void MeasureCrowd(const QString& server, const QString& feed, double seconds) {
    const TNetwork network = LoadNetwork(feed);
    const TServedCopy served(server, feed, {"--now", "20260610080000"});
    const QByteArray signature =
        QCryptographicHash::hash(QByteArray("20260610") + TServedCopy::kSigningText, QCryptographicHash::Md5).toHex();
    std::vector<QByteArray> targets;
    for (const QByteArray& query : RandomQueries(network, 500))
        targets.push_back("/cgi-bin/norikae.cgi?" + query + "&date=20260610&dcode=" + signature);
    TClient(served.Port).Ask(targets.front());
    for (const int clients : {1, 16, 64, 256}) {
        std::atomic<bool> stop = false;
        std::atomic<size_t> next = 0;
        std::atomic<int> refused = 0;
        std::atomic<bool> broken = false;
        std::mutex recording;
        std::vector<double> searches;
        std::vector<double> times;
        {
            std::vector<std::jthread> threads;
            for (int i = 0; i < clients; ++i) {
                threads.emplace_back([&] {
                    try {
                        TClient client(served.Port);
                        while (!stop) {
                            const TClock::time_point asked = TClock::now();
                            const TClient::TAnswer answer = client.Exchange(targets[next++ % targets.size()]);
                            if (answer.Status == 503) {
                                ++refused;
                                std::this_thread::sleep_for(std::chrono::seconds(1));
                                continue;
                            }
                            if (answer.Status != 200)
                                throw TError("refused: " + QString::fromStdString(answer.StatusLine));
                            const std::lock_guard lock(recording);
                            searches.push_back(SecondsSince(asked) * 1000);
                        }
                    } catch (const TError& error) {
                        std::fprintf(stderr, "railnet_bench: %s\n", qPrintable(error.Message()));
                        broken = true;
                    }
                });
            }
            try {
                TClient probe(served.Port);
                const TClock::time_point start = TClock::now();
                while (SecondsSince(start) < seconds) {
                    const TClock::time_point asked = TClock::now();
                    if (probe.Exchange("/cgi-bin/time.cgi").Status != 200)
                        throw TError("the time was refused");
                    times.push_back(SecondsSince(asked) * 1000);
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            } catch (const TError& error) {
                std::fprintf(stderr, "railnet_bench: %s\n", qPrintable(error.Message()));
                broken = true;
            }
            stop = true;
        }
        std::ranges::sort(searches);
        std::ranges::sort(times);
        std::printf("%3d clients: time.cgi median %.1f ms, 99%% %.1f ms, slowest %.1f ms (%zu asked); searches %.1f a "
                    "second, median %.0f ms, slowest %.0f ms, %d refused\n",
                    clients, Quantile(times, 0.5), Quantile(times, 0.99), times.empty() ? 0 : times.back(),
                    times.size(), double(searches.size()) / seconds, Quantile(searches, 0.5),
                    searches.empty() ? 0 : searches.back(), int(refused));
        std::fflush(stdout);
        if (broken || times.empty())
            throw TError(QString("%1 clients at once were not all answered").arg(clients));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCommandLineParser arguments;
    arguments.addOptions(
        {{"cities", "How many cities the network has.", "N", "1"},
         {"searches", "How many searches to time.", "N", "300"},
         {"by-arrival", "Ask every second of the timed searches for the time of arrival."},
         {"answers", "Where to save the replies.", "FILE"},
         {"feed", "A folder to keep the feed in, or to take it from when it is there.", "DIR"},
         {"only-searches", "Neither export nor serve."},
         {"server", "The server program to measure, such as that of another build.", "FILE", NORVEL_SERVER_PROGRAM},
         {"at-once", "Also time this many searches asked of the server by 1, 4, 16 and 64 clients at a time.", "N",
          "0"},
         {"crowd", "Also time the time asked while 1, 16, 64 and 256 clients search at once, S seconds each.", "S",
          "0"},
         {"beaten", "Count the replies of N searches that hold a route another beats.", "N", "0"}});
    arguments.process(application);
    try {
        const QTemporaryDir temporary;
        const QString feed = arguments.isSet("feed") ? arguments.value("feed") : temporary.path();
        if (!QFile::exists(feed + "/stop_times.txt")) {
            QDir().mkpath(feed);
            const TClock::time_point start = TClock::now();
            const bench::TRailFeedCounts counts = bench::WriteRailFeed(feed, arguments.value("cities").toInt());
            std::printf("feed: %ld stations, %ld lines, %ld trips, %ld stop times, written in %.1f s\n",
                        counts.Stations, counts.Lines, counts.Trips, counts.StopTimes, SecondsSince(start));
        }
        std::fflush(stdout);
        if (!arguments.isSet("only-searches")) {
            MeasureExport(arguments.value("server"), feed);
            MeasureServeStart(arguments.value("server"), feed);
        }
        if (arguments.value("searches").toInt() > 0)
            MeasureSearches(feed, arguments.value("searches").toInt(), arguments.isSet("by-arrival"),
                            arguments.value("answers"));
        if (arguments.value("at-once").toInt() > 0)
            MeasureRepliesAtOnce(arguments.value("server"), feed, arguments.value("at-once").toInt());
        if (arguments.value("crowd").toDouble() > 0)
            MeasureCrowd(arguments.value("server"), feed, arguments.value("crowd").toDouble());
        if (arguments.value("beaten").toInt() > 0)
            CountBeatenRoutes(feed, arguments.value("beaten").toInt());
    } catch (const TError& error) {
        std::fprintf(stderr, "railnet_bench: %s\n", qPrintable(error.Message()));
        return 1;
    }
    return 0;
}
