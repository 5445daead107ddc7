# cmake -DSOURCE=file -DTARGET=file -P CopyIfMissing.cmake: lays a file that the user may change afterwards.
if(NOT EXISTS ${TARGET})
    file(COPY_FILE ${SOURCE} ${TARGET})
endif()
