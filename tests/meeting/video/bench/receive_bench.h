// The receiving half of the camera benchmark (video_bench --receive N).
#pragma once

int runReceiveBench(int argc, char** argv, int streams, double seconds, int repeats);
