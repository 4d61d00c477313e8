# Fails when FILE, the stub every installer carries, is past LIMIT bytes.
# bench/stub_image_map.sh says where its bytes go when it fails.
file(SIZE "${FILE}" size)
if(size GREATER LIMIT)
  message(FATAL_ERROR "${FILE} is ${size} bytes, past its ${LIMIT}")
endif()
message(STATUS "${FILE}: ${size} of ${LIMIT} bytes")
