/*
 * Makes the test components and the note asset kind known to the asset system, so that JSON text
 * can name them. Each Describe function ties a field name in the text to a member, and the
 * registration macros enter both component types. The note kind is registered by a static
 * initialiser, so it is in place before any test loads a folder.
 */
#include "assets/TestComponents.h"

namespace wf::test {

void Probe::Describe(ComponentFields<Probe>& f) {
  f.Field("_speed", &Probe::_speed)
      .Field("_count", &Probe::_count)
      .Field("_mask", &Probe::_mask)
      .Field("_on", &Probe::_on)
      .Field("_label", &Probe::_label)
      .Field("_offset", &Probe::_offset)
      .Field("_turn", &Probe::_turn)
      .Field("_tint", &Probe::_tint)
      .Field("_mode", &Probe::_mode)
      .Field("_steps", &Probe::_steps)
      .Field("_weights", &Probe::_weights)
      .Field("_spring", &Probe::_spring)
      .Field("_target", &Probe::_target)
      .Field("_partner", &Probe::_partner)
      .Field("_anchor", &Probe::_anchor)
      .Field("_marker", &Probe::_marker)
      .Field("_parts", &Probe::_parts)
      .Field("_spawn", &Probe::_spawn)
      .Field("_note", &Probe::_note);
}
WF_REGISTER_COMPONENT(Probe)

void Marker::Describe(ComponentFields<Marker>& f) { f.Field("_id", &Marker::_id); }
WF_REGISTER_COMPONENT(Marker)

}  // namespace wf::test

namespace wf::test {
namespace {
// Notes live in notes/, one per file: {"text": "..."}.
const bool kNoteKindRegistered = [] {
  AssetDatabase::RegisterKind(Note::kAssetKind, "notes",
                              [](const AssetValue& doc, LoadContext& ctx) -> std::shared_ptr<const void> {
                                auto n = std::make_shared<Note>();
                                // Set before the read so that an error names the field, as in
                                // "text: expected a string, got 4".
                                ctx.field = "text";
                                ReadValue(n->text, doc.Get("text"), ctx);
                                // A note that failed to read is dropped, and the message stays in
                                // the context.
                                return ctx.ok() ? n : nullptr;
                              });
  return true;
}();
}  // namespace
}  // namespace wf::test
