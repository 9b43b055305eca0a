// The protocol's life cycle and message handling. Messages are handled one at a time in the
// order they came; a request is answered from the text as it stands when its turn comes,
// which is the text the client had when it asked. A request whose document changes again
// before its turn (the change is already queued behind it) is answered "content modified"
// instead of being worked out for a text that is gone; a cancelled request is answered
// "request cancelled" if it was still queued.
#include "server.h"

#include <climits>
#include <new>

#include "platform/platform.h"
#include "scan.h"

namespace lsp {

namespace {

// Error codes of JSON-RPC and the protocol.
constexpr int PARSE_ERROR = -32700;
constexpr int INVALID_REQUEST = -32600;
constexpr int METHOD_NOT_FOUND = -32601;
constexpr int INVALID_PARAMS = -32602;
constexpr int INTERNAL_ERROR = -32603;
constexpr int SERVER_NOT_INITIALIZED = -32002;
constexpr int REQUEST_CANCELLED = -32800;
constexpr int CONTENT_MODIFIED = -32801;

constexpr const char* SERVER_NAME = "kv32-lsp";
constexpr const char* SERVER_VERSION = "1.0";

// Text document sync kind 2: the client sends the changed ranges.
constexpr int SYNC_INCREMENTAL = 2;

// Every outgoing message passes through here. The dump is compact, and bytes that are not valid
// UTF-8, such as text quoted from a source in another encoding, become replacement characters;
// under the default handler dump would throw instead and the answer would be lost.
void sendJson(Server& s, const Json& message) {
  s.send(framed(message.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

void respond(Server& s, const Json& id, Json result) {
  sendJson(s, Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void respondError(Server& s, const Json& id, int code, const std::string& message) {
  sendJson(s, Json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void notify(Server& s, const char* method, Json params) {
  sendJson(s, Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

// The member of an object, or null.
const Json& member(const Json& object, const char* name) {
  // One shared null stands for every missing member, so lookups can be chained, as in
  // member(member(caps, "general"), "positionEncodings"), without a check at each level. The
  // result refers into `object` and must not outlive it.
  static const Json none;
  if (!object.is_object()) return none;
  auto it = object.find(name);
  return it == object.end() ? none : *it;
}

// A missing member reads as null and so throws as well. handleMessage turns BadParams into an
// "invalid params" answer for a request and drops it for a notification.
std::string stringParam(const Json& object, const char* name) {
  const Json& v = member(object, name);
  if (!v.is_string()) throw BadParams{std::string(name) + " must be a string"};
  return v.get<std::string>();
}

// Out-of-range integers are clamped, not refused: -5 gives 0 and 3000000000 gives INT_MAX. A
// fraction such as 1.5, a string or a missing member throws.
int intParam(const Json& object, const char* name) {
  const Json& v = member(object, name);
  // Tested first because is_number_integer is also true for unsigned values, and one above the
  // int64_t range would turn negative there and end up as 0.
  if (v.is_number_unsigned()) return v.get<uint64_t>() > uint64_t(INT_MAX) ? INT_MAX : int(v.get<uint64_t>());
  if (v.is_number_integer()) {
    int64_t n = v.get<int64_t>();
    return n < 0 ? 0 : n > INT_MAX ? INT_MAX : int(n);
  }
  throw BadParams{std::string(name) + " must be an integer"};
}

Range rangeParam(const Json& range) {
  return Range{positionParam(member(range, "start")), positionParam(member(range, "end"))};
}

std::string documentUri(const Json& params) { return stringParam(member(params, "textDocument"), "uri"); }

// The file a document's URI names; a URI of another scheme stands for a file of that name in
// the server's directory.
std::string pathForUri(const std::string& uri) {
  std::string path = pathOfUri(uri);
  if (!path.empty()) return path;
  std::string name;
  // Only the part after the last "/" is kept, or the whole URI when it has none.
  // "untitled:Untitled-1" becomes "untitled_Untitled_1", and ".s" is added below because the name
  // has no dot.
  for (char c : uri.substr(uri.rfind('/') == std::string::npos ? 0 : uri.rfind('/') + 1))
    name.push_back(
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ? c : '_');
  if (name.empty() || name.find('.') == std::string::npos) name += ".s";
  return platform::currentDirectory() + "/" + name;
}

// The text changed: its line states, its check and its diagnostics are due again.
void textChanged(Document& d) {
  d.commentStates = blockCommentStates(d.text);
  ++d.generation;
  d.stale = true;
  d.publishPending = true;
}

// ---- Life cycle ------------------------------------------------------------------------

Json capabilities(const Server& s) {
  // Reads s.encoding, so initialize must have settled the encoding before it calls this; the
  // client counts columns by what is announced here.
  return Json{
      {"positionEncoding", s.encoding == Encoding::UTF8 ? "utf-8" : "utf-16"},
      {"textDocumentSync",
       {{"openClose", true}, {"change", SYNC_INCREMENTAL}, {"save", {{"includeText", false}}}}},
      {"hoverProvider", true},
      {"definitionProvider", true},
      {"declarationProvider", true},
      {"completionProvider", {{"triggerCharacters", {"<", "#", "."}}, {"resolveProvider", false}}},
      {"documentSymbolProvider", true},
  };
}

// Settles what the client can take, then opens the server for work. The settings are stored before
// the answer is built, because capabilities() reports one of them.
void initialize(Server& s, const Json& id, const Json& params) {
  if (s.phase != Phase::STARTING) {
    respondError(s, id, INVALID_REQUEST, "initialize was already received");
    return;
  }
  const Json& caps = member(params, "capabilities");
  const Json& encodings = member(member(caps, "general"), "positionEncodings");
  // "utf-8" is taken wherever it stands in the client's list, even after "utf-16". Without it the
  // encoding keeps the value it had.
  if (encodings.is_array())
    for (const Json& e : encodings)
      if (e == "utf-8") s.encoding = Encoding::UTF8;
  const Json& textCaps = member(caps, "textDocument");
  const Json& formats = member(member(textCaps, "hover"), "contentFormat");
  // Markdown when the client prefers it; plain text when it says nothing.
  s.markdown = formats.is_array() && !formats.empty() && formats[0] == "markdown";
  s.hierarchicalSymbols =
      member(member(textCaps, "documentSymbol"), "hierarchicalDocumentSymbolSupport") == true;
  const Json& options = member(member(params, "initializationOptions"), "options");
  if (options.is_array())
    for (const Json& o : options)
      // Only the options that change what a check reads: defines and the internal switch.
      if (o.is_string() && o.get<std::string>().size() >= 2 && o.get<std::string>()[0] == '-' &&
          (o.get<std::string>()[1] == 'd' || o.get<std::string>()[1] == 'i'))
        s.options.push_back(o.get<std::string>());
  s.phase = Phase::RUNNING;
  respond(s, id,
          Json{{"capabilities", capabilities(s)},
               {"serverInfo", {{"name", SERVER_NAME}, {"version", SERVER_VERSION}}}});
}

void shutdown(Server& s, const Json& id, const Json&) {
  // From here on handleRequest refuses all requests, handleNotification passes only "exit", and
  // hasWork and step leave pending diagnostics unpublished.
  s.shutdownRequested = true;
  s.phase = Phase::SHUT_DOWN;
  respond(s, id, nullptr);
}

// ---- Document notifications ------------------------------------------------------------

void didOpen(Server& s, const Json& params) {
  const Json& item = member(params, "textDocument");
  // Both strings are read before the map is touched, so a malformed message throws without leaving
  // an empty document behind.
  std::string uri = stringParam(item, "uri");
  std::string text = stringParam(item, "text");
  // Opening a URI that is already open reuses its entry and overwrites the text; an analysis left
  // from before is marked stale by textChanged.
  Document& d = s.documents[uri];
  d.uri = uri;
  d.path = pathForUri(uri);
  d.version = member(item, "version").is_number_integer() ? member(item, "version").get<int64_t>() : 0;
  d.text.assign(std::move(text));
  textChanged(d);
}

void didChange(Server& s, const Json& params) {
  auto it = s.documents.find(documentUri(params));
  if (it == s.documents.end()) return;
  Document& d = it->second;
  const Json& changes = member(params, "contentChanges");
  if (!changes.is_array()) throw BadParams{"contentChanges must be an array"};
  Text& text = d.text;
  // The changes apply one after another, and each range counts in the text the previous change
  // left. With "abc", inserting "x" at column 0 and then replacing columns 1 to 2 replaces the
  // "a".
  for (const Json& change : changes) {
    std::string replacement = stringParam(change, "text");
    const Json& range = member(change, "range");
    // In the protocol a change without a range carries the whole new text; the null pointer passes
    // that on.
    if (range.is_null()) {
      text.replace(nullptr, replacement, s.encoding);
    } else {
      Range r = rangeParam(range);
      text.replace(&r, replacement, s.encoding);
    }
  }
  const Json& version = member(member(params, "textDocument"), "version");
  if (version.is_number_integer()) d.version = version.get<int64_t>();
  textChanged(d);
}

void didSave(Server& s, const Json& params) {
  auto it = s.documents.find(documentUri(params));
  if (it == s.documents.end()) return;
  const std::string& saved = it->second.path;
  // The saved file may be included by other documents: their checks read it from the disk.
  for (auto& [uri, d] : s.documents) {
    // The saved document is always due again. Others are matched by the files their last analysis
    // read; one with no analysis yet needs no match, as currentAnalysis will make one anyway. The
    // generation stays, because no text changed.
    bool includes = &d == &it->second;
    if (d.analysis)
      for (const std::string& f : d.analysis->files) includes = includes || f == saved;
    if (includes) {
      d.stale = true;
      d.publishPending = true;
    }
  }
}

void didClose(Server& s, const Json& params) {
  std::string uri = documentUri(params);
  // The empty list clears what the client still shows for the document. Nothing is sent for a URI
  // that was not open.
  if (s.documents.erase(uri))
    notify(s, "textDocument/publishDiagnostics", Json{{"uri", uri}, {"diagnostics", Json::array()}});
}

// ---- Dispatch ----------------------------------------------------------------------------

using RequestHandler = void (*)(Server&, const Json& id, const Json& params);
using DocumentRequest = Json (*)(Server&, Document&, const Json& params);
using NotificationHandler = void (*)(Server&, const Json& params);

Json hoverRequest(Server& s, Document& d, const Json& p) { return hover(s, d, p); }
Json definitionRequest(Server& s, Document& d, const Json& p) { return definition(s, d, p, false); }
Json declarationRequest(Server& s, Document& d, const Json& p) { return definition(s, d, p, true); }
Json completionRequest(Server& s, Document& d, const Json& p) { return completion(s, d, p); }
Json symbolRequest(Server& s, Document& d, const Json&) { return documentSymbols(s, d); }

// Exactly one of `handle` and `onText` is set in each row. handleRequest tests `handle` first and
// uses the remaining fields only for rows without it.
struct RequestRow {
  const char* method;
  RequestHandler handle;   // a request on the server
  DocumentRequest onText;  // or a request on one document's text
  bool atPosition;         // the request names a position in the document
  Json noDocument;         // the answer for a document that is not open
};

// clang-format off
const RequestRow REQUESTS[] = {
    // method                        server      document            position  not open
    {"initialize",                   initialize, nullptr,            false,    nullptr},
    {"shutdown",                     shutdown,   nullptr,            false,    nullptr},
    {"textDocument/hover",           nullptr,    hoverRequest,       true,     nullptr},
    {"textDocument/definition",      nullptr,    definitionRequest,  true,     nullptr},
    {"textDocument/declaration",     nullptr,    declarationRequest, true,     nullptr},
    {"textDocument/completion",      nullptr,    completionRequest,  true,     Json{{"isIncomplete", false}, {"items", Json::array()}}},
    {"textDocument/documentSymbol",  nullptr,    symbolRequest,      false,    Json::array()},
};
// clang-format on

struct NotificationRow {
  const char* method;
  NotificationHandler handle;
};

const NotificationRow NOTIFICATIONS[] = {
    {"textDocument/didOpen", didOpen},
    {"textDocument/didChange", didChange},
    {"textDocument/didSave", didSave},
    {"textDocument/didClose", didClose},
};

const RequestRow* findRequest(const std::string& method) {
  for (const RequestRow& row : REQUESTS)
    if (method == row.method) return &row;
  return nullptr;
}

const NotificationRow* findNotification(const std::string& method) {
  for (const NotificationRow& row : NOTIFICATIONS)
    if (method == row.method) return &row;
  return nullptr;
}

// A null or fractional id is refused, since an answer could not be matched to its request by it.
bool validId(const Json& id) { return id.is_string() || id.is_number_integer(); }

// True when a change or the closing of the document `uri` waits in the queue.
bool changeQueued(const Server& s, const std::string& uri) {
  // step() takes a message off the queue before handling it, so whatever is found here came after
  // the request now being answered.
  for (const Json& m : s.queue) {
    const Json& method = member(m, "method");
    if ((method == "textDocument/didChange" || method == "textDocument/didClose" ||
         method == "textDocument/didOpen") &&
        member(member(member(m, "params"), "textDocument"), "uri") == uri)
      return true;
  }
  return false;
}

void handleRequest(Server& s, const Json& id, const std::string& method, const Json& params) {
  // A second "initialize" passes this test and is refused by its own handler; after shutdown it is
  // refused just below like any other request.
  if (s.phase == Phase::STARTING && method != "initialize") {
    respondError(s, id, SERVER_NOT_INITIALIZED, "the server is not initialized");
    return;
  }
  if (s.phase == Phase::SHUT_DOWN) {
    respondError(s, id, INVALID_REQUEST, "the server is shut down");
    return;
  }
  const RequestRow* row = findRequest(method);
  if (!row) {
    respondError(s, id, METHOD_NOT_FOUND, "unknown method " + method);
    return;
  }
  if (row->handle) {
    row->handle(s, id, params);
    return;
  }
  std::string uri = documentUri(params);
  // Called only for its throw; the position itself is read again by the handler.
  if (row->atPosition) positionParam(params);  // a malformed position is refused, open document or not
  auto it = s.documents.find(uri);
  // Looked up before the queue is searched, so a document that is not open gets its empty answer
  // even when its didOpen is already waiting.
  if (it == s.documents.end()) {
    respond(s, id, row->noDocument);
    return;
  }
  if (changeQueued(s, uri)) {
    respondError(s, id, CONTENT_MODIFIED, "the document has changed");
    return;
  }
  // The result is complete before respond() is entered. A handler that throws has therefore sent
  // nothing, and handleMessage can still send the one error answer.
  respond(s, id, row->onText(s, it->second, params));
}

void handleNotification(Server& s, const std::string& method, const Json& params) {
  if (method == "exit") {
    s.phase = Phase::EXITED;
    return;
  }
  // Notifications before "initialize" or after "shutdown" are dropped silently, as are unknown
  // ones below, because a notification has no answer.
  if (s.phase != Phase::RUNNING) return;
  if (const NotificationRow* row = findNotification(method)) row->handle(s, params);
}

// Relies on takeMessage having queued only objects with a string method and, where an id is
// present, a valid one; contains() and get() below sit outside the try blocks.
void handleMessage(Server& s, const Json& message) {
  const Json& method = member(message, "method");
  const Json& params = member(message, "params");
  bool request = message.contains("id");
  const Json& id = member(message, "id");
  std::string name = method.get<std::string>();
  // Two levels, because building an error answer in the inner handlers can itself run out of
  // memory, and a handler does not catch what its sibling throws.
  try {
    try {
      if (!params.is_null() && !params.is_object() && !params.is_array())
        throw BadParams{"params must be structured"};
      if (request) handleRequest(s, id, name, params);
      else handleNotification(s, name, params);
    } catch (const BadParams& e) {
      if (request) respondError(s, id, INVALID_PARAMS, e.what);
    } catch (const Json::exception& e) {
      if (request) respondError(s, id, INVALID_PARAMS, e.what());
    }
  } catch (const std::bad_alloc&) {
    if (request) respondError(s, id, INTERNAL_ERROR, "out of memory");
  }
}

// A cancellation takes a request out of the queue and answers it at once.
void cancel(Server& s, const Json& params) {
  // The id must match in type too: 1 does not cancel "1". A request already answered is no longer
  // queued, so its cancellation finds nothing and is ignored.
  const Json& id = member(params, "id");
  if (!validId(id)) return;
  for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
    if (it->contains("id") && member(*it, "id") == id) {
      s.queue.erase(it);
      respondError(s, id, REQUEST_CANCELLED, "request cancelled");
      return;
    }
  }
}

void takeMessage(Server& s, const std::string& body) {
  // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
  Json message = Json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    respondError(s, nullptr, PARSE_ERROR, "the message is not JSON");
    return;
  }
  if (!message.is_object()) {
    respondError(s, nullptr, INVALID_REQUEST, "a message must be an object");
    return;
  }
  const Json& method = member(message, "method");
  bool hasId = message.contains("id");
  if (!method.is_string()) {
    // A response to a request of ours (we send none) is dropped; anything else is refused.
    const Json& id = member(message, "id");
    if (hasId && validId(id) && (message.contains("result") || message.contains("error"))) return;
    respondError(s, hasId && validId(id) ? id : Json(nullptr), INVALID_REQUEST, "a message needs a method");
    return;
  }
  if (hasId && !validId(member(message, "id"))) {
    respondError(s, nullptr, INVALID_REQUEST, "an id must be a number or a string");
    return;
  }
  // Handled on arrival, ahead of the queue; in its turn it would come after the request it is
  // meant to stop. With an id it is queued as a request and answered as an unknown method.
  if (!hasId && method == "$/cancelRequest") {
    cancel(s, member(message, "params"));
    return;
  }
  s.queue.push_back(std::move(message));
}

}  // namespace

Position positionParam(const Json& params) {
  // Takes both forms: request parameters with a "position" member, and a bare position, which is
  // what rangeParam passes for "start" and "end".
  const Json& p = member(params, "position").is_object() ? member(params, "position") : params;
  return Position{intParam(p, "line"), intParam(p, "character")};
}

const Analysis& currentAnalysis(Server& s, Document& d) {
  if (d.stale || !d.analysis) {
    // The flags below change only after analyze() returns, so if it throws the document stays
    // stale and the next caller tries again. The new result replaces the pointer, which leaves
    // holders of the old one undisturbed.
    d.analysis = std::make_shared<const Analysis>(analyze(d.path, d.text.bytes, s.options));
    d.analyzedGeneration = d.generation;
    d.stale = false;
  }
  return *d.analysis;
}

void receive(Server& s, std::string_view bytes) {
  if (s.phase == Phase::EXITED) return;
  feedBytes(s.framing, bytes);
  std::string body, error;
  // Takes every complete message out of the buffer but only queues it, which lets changeQueued and
  // cancel see what came behind a request before that request is worked on.
  for (;;) {
    Frame f = nextFrame(s.framing, body, error);
    if (f == Frame::NONE) break;
    if (f == Frame::ERROR) respondError(s, nullptr, PARSE_ERROR, error);
    else takeMessage(s, body);
  }
}

// main blocks in read() when this is false, so anything step() would do must be reported here, or
// it waits until the client sends something.
bool hasWork(const Server& s) {
  if (s.phase == Phase::EXITED) return false;
  if (!s.queue.empty()) return true;
  if (s.phase != Phase::RUNNING) return false;
  for (const auto& [uri, d] : s.documents)
    if (d.publishPending) return true;
  return false;
}

// Does one piece of work, a message or one document's diagnostics, so that main can take new input
// in between. Messages go first, and diagnostics are not worked out for a text with changes still
// queued.
void step(Server& s) {
  if (s.phase == Phase::EXITED) return;
  if (!s.queue.empty()) {
    Json message = std::move(s.queue.front());
    s.queue.pop_front();
    handleMessage(s, message);
    return;
  }
  if (s.phase != Phase::RUNNING) return;
  for (auto& [uri, d] : s.documents) {
    if (!d.publishPending) continue;
    // Cleared before the work: if memory runs out, the document is passed over until something
    // marks it again, instead of keeping hasWork true and being retried without end.
    d.publishPending = false;
    try {
      Json list = diagnostics(s, d);
      notify(s, "textDocument/publishDiagnostics",
             Json{{"uri", d.uri}, {"version", d.version}, {"diagnostics", std::move(list)}});
    } catch (const std::bad_alloc&) {
    }
    return;
  }
}

}  // namespace lsp
