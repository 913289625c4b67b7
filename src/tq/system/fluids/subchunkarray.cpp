// The two record pools of the sub-chunk tables: boost pools of the record
// size, 128 records in the first block, no maximum. Made on first use and
// never destroyed (records may go back to them until the program ends).

#include "tq/system/fluids/subchunkarray.h"

#include <boost/pool/pool.hpp>

#include "tq/system/fluids/firecell.h"
#include "tq/system/fluids/fluidcell.h"

namespace tq {

namespace {

template <typename Data>
boost::pool<>& PoolOf() {
  static boost::pool<>* pool = new boost::pool<>(sizeof(Data), 128, 0);
  return *pool;
}

}  // namespace

template <>
void* SubChunkPool<FluidSubChunkData>::allocate() {
  void* storage = PoolOf<FluidSubChunkData>().malloc();
  if (storage == nullptr) throw std::bad_alloc();
  return storage;
}
template <>
void SubChunkPool<FluidSubChunkData>::release(void* storage) {
  PoolOf<FluidSubChunkData>().free(storage);
}

template <>
void* SubChunkPool<FireSubChunkData>::allocate() {
  void* storage = PoolOf<FireSubChunkData>().malloc();
  if (storage == nullptr) throw std::bad_alloc();
  return storage;
}
template <>
void SubChunkPool<FireSubChunkData>::release(void* storage) {
  PoolOf<FireSubChunkData>().free(storage);
}

}  // namespace tq
