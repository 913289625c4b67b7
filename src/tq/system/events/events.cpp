#include "tq/system/events/events.h"

#include <sstream>

#include "tq/common/log.h"
#include "tq/common/tween.h"
#include "tq/system/events/eventstreamer.h"

namespace tq {

namespace {

EventEntityNamer gEntityNamer = nullptr;

// Damage and mining types print as their data-file codes.
// One field value in the text form of a record: the type's own printer
// (vocabulary enumerations, vectors, ids), with a few exceptions below.
template <class T>
void WriteValue(std::ostream& out, const T& value) {
  out << value;
}
void WriteValue(std::ostream& out, bool value) { out << (value ? '1' : '0'); }
void WriteValue(std::ostream& out, std::uint8_t value) { out << static_cast<unsigned>(value); }
void WriteValue(std::ostream& out, std::uint16_t value) { out << value; }
void WriteValue(std::ostream& out, std::int32_t value) { out << value; }
void WriteValue(std::ostream& out, std::uint32_t value) { out << value; }
void WriteValue(std::ostream& out, float value) { out << value; }
void WriteValue(std::ostream& out, double value) { out << value; }
void WriteValue(std::ostream& out, ResourceID id) { out << id; }
void WriteValue(std::ostream& out, const StatusEffect& effect) { out << effect; }

void WriteValue(std::ostream& out, EntityID id) {
  out << id << " (";
  if (gEntityNamer) out << gEntityNamer(id);
  out << ")";
}

class FieldPrinter {
 public:
  explicit FieldPrinter(std::ostream& out) : mOut(out) {}

  template <class T>
  void operator()(const char* name, const T& value) {
    if (!mFirst) mOut << ", ";
    mFirst = false;
    mOut << name << '=';
    WriteValue(mOut, value);
  }

 private:
  std::ostream& mOut;
  bool mFirst = true;
};

}  // namespace

void SetEventEntityNamer(EventEntityNamer namer) { gEntityNamer = namer; }

void WriteEventBody(EventOutput& out, EventType kind, const void* record) {
  const std::uint32_t size = EventRecordSize(kind);
  if (size == 0) return;
  out.write(record, size);
}

void ReadEventBody(EventInput& in, EventType kind, void* record) {
  const std::uint32_t size = EventRecordSize(kind);
  if (size == 0) {
    TQ_LOG(WARN) << "Unknown Event: " << static_cast<char>(kind);
    return;
  }
  in.read(record, size);
}

std::string EventToString(EventType kind, const void* record) {
  std::ostringstream out;
  const bool known = VisitEventRecord(kind, record, [&out](const auto& ev) {
    out << EventKindName(ev.kKind) << " {";
    FieldPrinter printer(out);
    ev.visitFields(printer);
    out << "}";
  });
  return known ? out.str() : std::string();
}

}  // namespace tq
