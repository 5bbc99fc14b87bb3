// A world to look at, built in code for the drawing's frame tests, its
// benchmark and the world-demo screen: block images painted in memory,
// block table rows that use them, and hilly maps.
#pragma once

#include <vector>

// Block table rows 0..4 (grass, earth, rock, sand, snow by row) with top
// images 1, 3, 5, 7, 9 and side images 2, 4, 6, 8, 10, painted as 16 x 16
// pictures and put into the block map's image table (after the map is
// built: a new map drops its images). The handles, for SampleBlocksDelete.
std::vector<int> SampleBlocksMake();
void SampleBlocksDelete(const std::vector<int>& images);

// Rolling hills over (maxX + 1) x (maxZ + 1) columns, 1 to 5 rows high with
// ramps and corners on every rise, blocks 0..4 by row.
void SampleHillsBuild(int maxX, int maxZ);
