#include "tq/world/mobspawnrequest.h"

namespace tq {

MobSpawnRequest::MobSpawnRequest() = default;
MobSpawnRequest::MobSpawnRequest(const MobSpawnRequest&) = default;
MobSpawnRequest::MobSpawnRequest(MobSpawnRequest&&) = default;
MobSpawnRequest& MobSpawnRequest::operator=(const MobSpawnRequest&) = default;
MobSpawnRequest& MobSpawnRequest::operator=(MobSpawnRequest&&) = default;
MobSpawnRequest::~MobSpawnRequest() = default;

}  // namespace tq

template class vek::inlined_vector<tq::ResourceID, 8>;
template class vek::inlined_vector<tq::MobSpawnRequest, 16, true>;
template class vek::inlined_vector<tq::MobSpawnRequest, 16>;
