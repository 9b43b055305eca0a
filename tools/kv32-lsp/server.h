// The language server: the protocol's life cycle, the open documents and the message queue.
// It does no input or output of its own: bytes come in through receive, framed messages go
// out through `send`, so that the program, the tests and the fuzz harness drive it alike.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis.h"
#include "document.h"
#include "framing.h"

namespace lsp {

using Json = nlohmann::json;

// An open document and the latest check of its text.
struct Document {
  std::string uri;
  std::string path;  // the file the text stands for: includes are found from its directory
  int64_t version = 0;
  Text text;
  std::vector<char> commentStates;  // per line of `text`: a block comment is open at its start
  uint64_t generation = 0;          // counts the changes of the text
  std::shared_ptr<const Analysis> analysis;
  uint64_t analyzedGeneration = 0;  // the generation `analysis` was made from
  bool stale = true;                // `analysis` does not stand for the text (or its includes)
  bool publishPending = true;       // its diagnostics are to be sent
};

enum class Phase {
  STARTING,   // before "initialize": only it and "exit" are taken
  RUNNING,    // between "initialize" and "shutdown"
  SHUT_DOWN,  // after "shutdown": only "exit" is taken
  EXITED,     // after "exit" or the end of the input
};

struct Server {
  std::function<void(const std::string& framedMessage)> send;
  Framing framing;
  std::deque<Json> queue;                     // messages received and not yet handled, in their order
  std::map<std::string, Document> documents;  // by URI
  Phase phase = Phase::STARTING;
  bool shutdownRequested = false;
  Encoding encoding = Encoding::UTF16;
  bool markdown = false;             // hover text as Markdown (else plain text)
  bool hierarchicalSymbols = false;  // document symbols as a tree (else a flat list)
  std::vector<std::string> options;  // further command-line options for every check
};

// Takes bytes of the input stream; messages are queued (a cancellation acts at once).
void receive(Server& s, std::string_view bytes);
// True while a queued message or a document whose diagnostics are due waits.
bool hasWork(const Server& s);
// Handles the next queued message or, when none is queued, checks one document whose
// diagnostics are due and publishes them.
void step(Server& s);
// The exit status once the phase is EXITED: 0 after "shutdown", else 1.
inline int exitStatus(const Server& s) { return s.shutdownRequested ? 0 : 1; }

// The document's check, made now when the text changed since the last one.
const Analysis& currentAnalysis(Server& s, Document& d);

// The requests on a document's text (features.cpp). Each returns the result member.
Json hover(Server& s, Document& d, const Json& params);
Json definition(Server& s, Document& d, const Json& params, bool declaration);
Json completion(Server& s, Document& d, const Json& params);
Json documentSymbols(Server& s, Document& d);
Json diagnostics(Server& s, Document& d);

// Reading parameters: a malformed one throws BadParams, answered as "invalid params".
struct BadParams {
  std::string what;
};
Position positionParam(const Json& params);

}  // namespace lsp
