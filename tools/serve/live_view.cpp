#include "tools/serve/live_view.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <httplib.h>

#include "disk/file_system.h"
#include "disk/system_disk.h"
#include "tools/analysis/author_compile.h"
#include "tools/diagnosing/find_problems.h"
#include "tools/diagnosing/report.h"
#include "tools/input/freed_memory.h"
#include "tools/line_view/view.h"
#include "tools/line_view/view_data.h"
#include "tools/text/ascii_text.h"
#include "tools/text/messages.h"
#include "tools/text/text_encoding.h"

namespace lorvena {

// The live view's script (tools/line_view/page/live.js, built in by
// cmake/embed_text.cmake), added to every page after
// `<script data-state="STATE">`: the state of the descriptions the page was
// made from.
extern const char kViewLiveScript[];

namespace {

// Connections are served by this many threads. Event streams may hold at
// most kMaxStreams of them, so that the page is always served; a stream
// past that is refused.
constexpr size_t kWorkers = 24;
constexpr int kMaxStreams = 16;
// A request must come whole and soon: a client that pauses longer in the
// middle of one, or sends none for longer, is closed.
constexpr time_t kReadTimeoutSeconds = 1;
constexpr time_t kIdleSeconds = 2;
// A stream writes a comment this often, which finds a page that has gone.
constexpr auto kHeartbeat = std::chrono::seconds(1);

// What tells one state of the pair from another: each file's time and size
// (a file that cannot be told has neither).
using Stamp = std::vector<std::pair<int64_t, uint64_t>>;

Stamp stamp_of(const ServeOptions& o) {
  SystemDisk disk;
  Stamp s;
  for (const std::filesystem::path& f : {o.pair.line_path(), o.pair.train_path()}) {
    FileStatus status;
    if (disk.status(f, status) != 0) s.emplace_back(INT64_MIN, 0);
    else s.emplace_back(status.modified, status.size);
  }
  return s;
}

// The same stamp as text, for the page to carry and give back.
std::string state_text(const Stamp& s) {
  std::string text;
  for (const auto& [time, size] : s) text += std::to_string(time) + "." + std::to_string(size) + "-";
  return text;
}

// One state of the descriptions, made once for every request of it: the
// page, and the view's data for a page that shows another state ("null":
// nothing to draw).
struct Made {
  std::string state;
  std::string page;
  std::string data;
};

Made make(const ServeOptions& o, const std::string& state) {
  SystemDisk disk;
  CompileRequest request{o.pair, true, std::nullopt};
  Made made{state, "", "null"};
  std::string& page = made.page;
  try {
    CompileResult result = compile_copies(disk, request);
    std::vector<Diagnostic> diagnostics = diagnose(request, result).list;
    if (result.model.track.empty()) {
      page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + xml_escape(o.pair.name + " " + o.pair.train) +
             "</title></head><body><h1>" + xml_escape(tr("nothing to view: the line was not read")) +
             "</h1><pre id=\"diagnostics\">" +
             xml_escape(diagnostics_text(diagnostics)) + "</pre></body></html>\n";
    } else {
      made.data = view_data_json(result, diagnostics, o.pair.line_path().string(), o.pair.train_path().string());
      page = view_html_of(result, made.data);
    }
  } catch (const std::exception& e) {
    page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body><h1>" +
           xml_escape(tr("the pair could not be compiled")) + "</h1><pre>" + xml_escape(e.what()) +
           "</pre></body></html>\n";
  }
  // No icon to ask for: the server has nothing but the page and its events.
  size_t head = page.find("</head>");
  if (head != std::string::npos) page.insert(head, "<link rel=\"icon\" href=\"data:,\">\n");
  size_t end = page.rfind("</body>");
  page.insert(end == std::string::npos ? page.size() : end,
              "<script data-state=\"" + state + "\">\n" + kViewLiveScript + "</script>\n");
  return made;
}

// The state last made, made again only when the descriptions changed, so
// that the pages and the event streams open at one time share one compile.
class LatestView {
 public:
  explicit LatestView(const ServeOptions& o) : o_(o) {}

  std::shared_ptr<const Made> now() {
    // Read before the descriptions are: an edit made while they are read
    // then shows as a change, and they are made again.
    std::string state = state_text(stamp_of(o_));
    std::lock_guard<std::mutex> lock(mutex_);
    if (!made_ || made_->state != state) {
      made_.reset();
      made_ = std::make_shared<const Made>(make(o_, state));
      give_back_freed_memory();  // the compile's memory
    }
    return made_;
  }

 private:
  const ServeOptions& o_;
  std::mutex mutex_;
  std::shared_ptr<const Made> made_;
};

// The Host a request names must be this server's own: a page of another
// site, its name pointed at 127.0.0.1, is refused.
bool own_host(const std::string& host_header, const std::string& listening, int port) {
  std::string host = ascii_lower(host_header), p = ":" + std::to_string(port);
  for (const std::string& name : {std::string("127.0.0.1"), std::string("localhost"), std::string("[::1]"),
                                  listening.find(':') != std::string::npos ? "[" + listening + "]" : listening})
    if (host == name + p) return true;
  return false;
}

// Holds one of the kMaxStreams places of an event stream while it lives.
class StreamPlace {
 public:
  explicit StreamPlace(std::atomic<int>& open) : open_(open), held_(++open_ <= kMaxStreams) {
    if (!held_) --open_;
  }
  ~StreamPlace() {
    if (held_) --open_;
  }
  StreamPlace(const StreamPlace&) = delete;
  StreamPlace& operator=(const StreamPlace&) = delete;
  bool held() const { return held_; }

 private:
  std::atomic<int>& open_;
  bool held_;
};

}  // namespace

bool is_loopback(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "::1"; }

int serve_live_view(const ServeOptions& o, std::ostream& out, std::ostream& err) {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);  // a page that goes while it is written to is an error of the write
#endif
  keep_one_heap();
  httplib::Server server;
  server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  server.set_read_timeout(kReadTimeoutSeconds);
  server.set_keep_alive_timeout(kIdleSeconds);
  // One request a connection: a connection kept open after its answer holds
  // a worker while it waits, and clients refused a stream by the hundred
  // would keep the page waiting behind them.
  server.set_keep_alive_max_count(1);
  std::atomic<bool> stopping = false;
  std::atomic<int> streams = 0, port = 0;
  server.set_pre_routing_handler([&o, &port](const httplib::Request& req, httplib::Response& res) {
    if (own_host(req.get_header_value("Host"), o.host, port.load())) return httplib::Server::HandlerResponse::Unhandled;
    res.status = 421;
    res.set_content(trf("this server answers only for {0}", "http://127.0.0.1:" + std::to_string(port.load()) + "/") + "\n",
                    "text/plain");
    return httplib::Server::HandlerResponse::Handled;
  });
  LatestView latest(o);
  // Sent as made: the library would otherwise compress a text/ type anew for
  // every request that accepts it (brotli of a long line's page costs far
  // more than sending it over loopback). A media type's case does not
  // matter to a browser; the library only compresses the lower-case one.
  server.Get("/", [&latest](const httplib::Request&, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_content(latest.now()->page, "Text/html; charset=utf-8");
  });
  // The view's data of the state a change event named, or a later one.
  server.Get("/data", [&latest](const httplib::Request&, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_content(latest.now()->data, "application/json; charset=utf-8");
  });
  // A change is told against the state the page was made from, so that an
  // edit made before the page asks for its events is not missed; the stream
  // stays open and tells each later change, once its data is made.
  server.Get("/events", [&o, &stopping, &latest, &streams](const httplib::Request& req, httplib::Response& res) {
    res.set_header("Cache-Control", "no-store");
    auto place = std::make_shared<StreamPlace>(streams);
    if (!place->held()) {
      res.status = 503;
      res.set_content(trf("too many open event streams ({0}): close a page of this view, then load this one again",
                          kMaxStreams) +
                          "\n",
                      "text/plain");
      return;
    }
    std::string seen = req.has_param("state") ? req.get_param_value("state") : state_text(stamp_of(o));
    // A change is told once the files have looked the same for two polls in
    // a row, so that a file caught while it is being written is not compiled.
    res.set_chunked_content_provider("text/event-stream", [&o, &stopping, &latest, seen, place, last = std::string()](size_t, httplib::DataSink& sink) mutable {
      auto beat = std::chrono::steady_clock::now() + kHeartbeat;
      while (!stopping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(o.poll_ms));
        std::string now = state_text(stamp_of(o)), before = std::exchange(last, now);
        if (now != seen && now == before) {
          seen = latest.now()->state;
          std::string event = "event: change\ndata: " + seen + "\n\n";
          if (!sink.write(event.data(), event.size())) return false;
          continue;
        }
        if (std::chrono::steady_clock::now() < beat) continue;
        beat += kHeartbeat;
        if (!sink.write(":\n\n", 3)) return false;
      }
      sink.done();
      return true;
    });
  });
  std::string host = o.host == "localhost" ? "127.0.0.1" : o.host;
  port = o.port;
  if (port == 0) port = server.bind_to_any_port(host);
  else if (!server.bind_to_port(host, port)) port = -1;
  if (port <= 0) {
    err << "scenario_tool serve: " << trf("cannot listen on {0}:{1}", host, o.port) << "\n";
    return 1;
  }
  out << trf("serving the line view of {0} {1} at {2}", o.pair.name, o.pair.train,
             "http://" + (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" +
                 std::to_string(port.load()) + "/")
      << std::endl;
  std::thread timer;
  if (o.stop_after > 0)
    timer = std::thread([&server, &stopping, &o] {
      std::this_thread::sleep_for(std::chrono::duration<double>(o.stop_after));
      stopping = true;
      server.stop();
    });
  server.listen_after_bind();
  stopping = true;
  if (timer.joinable()) timer.join();
  out << "stopped" << std::endl;
  return 0;
}

}  // namespace lorvena
